// SoundController and PlayBackGroundMusic: which clip each operation plays, which ones cut the
// first source even when silent, and the one music object of the run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/prefs/Prefs.h"
#include "game/shared/PlayBackGroundMusic.h"
#include "game/shared/SharedTypes.h"
#include "game/shared/SoundController.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::Prefs;

namespace {

// Remembers what was started, by clip name.
class RecordingBackend : public engine::AudioBackend {
 public:
  // Normal plays and one-shots go into the same list in the order they start, so comparing the
  // whole list also catches an extra or repeated sound. A source started without a clip is
  // recorded as "?".
  std::vector<std::string> played;
  void OnPlay(AudioSource& s) override { played.push_back(s.clip ? s.clip->name() : "?"); }
  void OnStop(AudioSource&) override {}
  void OnPause(AudioSource&, bool) override {}
  void OnPlayOneShot(AudioSource&, const AudioClip& clip, float) override { played.push_back(clip.name()); }
  void OnSourceChanged(AudioSource&) override {}
  void OnListenerChanged(float, bool) override {}
};

// Gives each test an engine with a recording audio backend and empty prefs. The sound switches are
// read from prefs, so they are cleared before and after, and a stored "off" can't silence the next
// test.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterAudioComponents();
    RegisterSharedComponents();
    Prefs::DeleteAll();
    engine::Audio::SetBackend(backend);
  }
  void TearDown() override { Prefs::DeleteAll(); }

  // Each clip is named after its role, and the tests compare those names. The source doesn't play
  // on awake, so nothing is recorded until an operation is called. The closing frame lets the
  // controller start.
  SoundController* MakeController() {
    auto* o = t.engine.CreateGameObject("Sounds");
    auto* source = o->AddComponent<AudioSource>();
    source->playOnAwake = false;
    auto* c = o->AddComponent<SoundController>();
    c->audioSources = {source};
    c->BtnSound = AudioClip::Create("click", 0.2f);
    c->BackSound = AudioClip::Create("back", 0.2f);
    c->EngineSound = AudioClip::Create("engine", 0.2f);
    c->LevComptSound = AudioClip::Create("complete", 0.2f);
    c->HornSound = AudioClip::Create("horn", 0.2f);
    c->CheckPointSound = AudioClip::Create("checkpoint", 0.2f);
    t.Frames(1);
    return c;
  }
  // Something long already playing on the first source.
  AudioSource* BusyFirstSource(SoundController* c) {
    AudioSource* s = c->audioSources[0].get();
    // At 30 s the clip outlasts every loop that uses it, so when the source is found stopped, an
    // operation cut it.
    s->clip = AudioClip::Create("long", 30);
    s->Play();
    t.Frames(1);
    return s;
  }

  testing_support::TestEngine t;
  std::shared_ptr<RecordingBackend> backend = std::make_shared<RecordingBackend>();
};

// One row per public sound operation: the method to call, the clip it must start, and whether it
// stops the first source even when the sound itself is switched off.
struct Operation {
  const char* name;
  void (SoundController::*play)();
  const char* clip;
  bool cutsWhenSilent;
};

// The click, back and checkpoint sounds cut even when silent and the other four don't.
// PlayStarsSound has no clip of its own and plays the click.
const Operation kOperations[] = {
    {"PlayButtonClickSound", &SoundController::PlayButtonClickSound, "click", true},
    {"playBackSound", &SoundController::playBackSound, "back", true},
    {"playOnCheckPointSound", &SoundController::playOnCheckPointSound, "checkpoint", true},
    {"PlayStartEngineSound", &SoundController::PlayStartEngineSound, "engine", false},
    {"PlayLevlComptSound", &SoundController::PlayLevlComptSound, "complete", false},
    {"PlayHornSound", &SoundController::PlayHornSound, "horn", false},
    {"PlayStarsSound", &SoundController::PlayStarsSound, "click", false},
};

TEST_F(SoundTest, EachOperationCutsTheFirstSourceAndPlaysItsClip) {
  SoundController* c = MakeController();
  for (const Operation& op : kOperations) {
    SCOPED_TRACE(op.name);
    BusyFirstSource(c);
    // Starting the long clip was recorded as well, so the list is cleared to leave just what the
    // operation starts.
    backend->played.clear();
    (c->*op.play)();
    EXPECT_EQ(backend->played, std::vector<std::string>{op.clip});
    // The one-shot from the previous round is only a few frames old and its clip lasts 0.2 s. A
    // count of 1 shows that it was dropped and not layered under the new one.
    EXPECT_EQ(c->audioSources[0]->oneShotCount(), 1);
    t.Frames(1);
    EXPECT_TRUE(c->audioSources[0]->isPlaying());
  }
}

TEST_F(SoundTest, WithVehicleSoundsOffOnlyTheCuttingOperationsTouchTheFirstSource) {
  SoundController* c = MakeController();
  // The stored value is inverted: 1 means that vehicle sounds are off.
  Prefs::SetInt("VSound", 1);
  for (const Operation& op : kOperations) {
    SCOPED_TRACE(op.name);
    AudioSource* s = BusyFirstSource(c);
    backend->played.clear();
    (c->*op.play)();
    EXPECT_TRUE(backend->played.empty());
    // For PlayHornSound the long clip must still be running, while for playBackSound it must have
    // stopped although nothing new was started.
    EXPECT_EQ(s->isPlaying(), !op.cutsWhenSilent);
  }
}

// Tests two separate reasons for silence. The pause is lifted before the clip is removed, so the
// second check depends on the missing clip alone.
TEST_F(SoundTest, PausedListenerOrMissingClipIsSilent) {
  SoundController* c = MakeController();
  engine::AudioListener::SetPause(true);
  c->PlayHornSound();
  EXPECT_TRUE(backend->played.empty());
  engine::AudioListener::SetPause(false);
  c->HornSound = nullptr;
  c->PlayHornSound();
  EXPECT_TRUE(backend->played.empty());
}

// MakeController runs a frame, so each controller has started before Static is compared, and the
// newer one replaces the older. This is the opposite of FadeManager, which keeps the first.
TEST_F(SoundTest, StaticIsTheLatestStartedController) {
  SoundController* first = MakeController();
  EXPECT_EQ(SoundController::Static.get(), first);
  SoundController* second = MakeController();
  EXPECT_EQ(SoundController::Static.get(), second);
}

// The controller has no sources, and HornSound is left without a clip. The two calls together must
// log the message exactly once.
TEST_F(SoundTest, ControllerWithoutSourcesIsOneErrorPerCallNotACrash) {
  auto* c = t.engine.CreateGameObject("Bare")->AddComponent<SoundController>();
  c->BtnSound = AudioClip::Create("click", 0.2f);
  c->PlayButtonClickSound();
  c->PlayHornSound();
  EXPECT_EQ(engine::Log::Count("audioSources has no first source"), 1u);
}

// The music object as a scene file holds it: its source plays when it is first enabled.
std::string MusicScene(const std::string& clip) {
  return R"({"objects": [{"name": "Music", "components": [
    {"type": "AudioSource", "clip": ")" + clip + R"(", "loop": true},
    {"type": "PlayBackGroundMusic"}]}]})";
}

// The second scene holds a copy with a different clip. An empty record after two frames shows that
// the copy was removed before its source could start, and the count, which includes inactive
// objects, shows that it isn't just hidden.
TEST_F(SoundTest, FirstMusicObjectSurvivesLoadsAndLaterCopiesVanishBeforeTheyPlay) {
  ASSERT_NE(t.LoadSceneText(MusicScene("theme")), nullptr);
  PlayBackGroundMusic* music = PlayBackGroundMusic::playBackGroundMusic();
  ASSERT_NE(music, nullptr);
  ASSERT_TRUE(music->_audioSource);
  t.Frames(2);
  EXPECT_TRUE(music->_audioSource->isPlaying());

  // The theme's own start is in the record, so it is cleared before the second scene loads.
  backend->played.clear();
  ASSERT_NE(t.LoadSceneText(MusicScene("other")), nullptr);
  t.Frames(2);
  EXPECT_TRUE(backend->played.empty());
  EXPECT_EQ(PlayBackGroundMusic::playBackGroundMusic(), music);
  EXPECT_EQ(engine::FindObjectsOfType<PlayBackGroundMusic>(true).size(), 1u);
  EXPECT_TRUE(music->_audioSource->isPlaying());
}

// GMusic is inverted like VSound: switching the music off stores 1 and switching it on stores 0.
// The default of -1 tells a stored 0 apart from a value that was never written.
TEST_F(SoundTest, MusicSwitchStoresGMusicAndTogglesTheSource) {
  ASSERT_NE(t.LoadSceneText(MusicScene("theme")), nullptr);
  PlayBackGroundMusic* music = PlayBackGroundMusic::playBackGroundMusic();
  music->SetBackGroundMusic(false);
  EXPECT_EQ(Prefs::GetInt("GMusic", -1), 1);
  EXPECT_FALSE(music->_audioSource->enabled());
  music->SetBackGroundMusic(true);
  EXPECT_EQ(Prefs::GetInt("GMusic", -1), 0);
  EXPECT_TRUE(music->_audioSource->enabled());
}

TEST_F(SoundTest, MusicSwitchedOffBeforeTheRunStaysSilentFromTheFirstScene) {
  for (int stored : {0, 1}) {
    SCOPED_TRACE(stored);
    testing_support::TestEngine fresh;
    engine::RegisterAudioComponents();
    RegisterSharedComponents();
    // The value has to be stored before the scene loads, because the source in the scene plays as
    // soon as it is enabled.
    Prefs::SetInt("GMusic", stored);
    ASSERT_NE(fresh.LoadSceneText(MusicScene("theme")), nullptr);
    fresh.Frames(2);
    PlayBackGroundMusic* music = PlayBackGroundMusic::playBackGroundMusic();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->_audioSource->isPlaying(), stored == 0);
  }
}

// The tap clip lasts 1 s and the second call comes one frame later, while it is still playing, so
// a single entry is expected.
TEST_F(SoundTest, TapSoundDoesNotRestartWhilePlaying) {
  ASSERT_NE(t.LoadSceneText(MusicScene("theme")), nullptr);
  PlayBackGroundMusic* music = PlayBackGroundMusic::playBackGroundMusic();
  auto* tap = t.engine.CreateGameObject("Tap")->AddComponent<AudioSource>();
  tap->playOnAwake = false;
  tap->clip = AudioClip::Create("tap", 1);
  music->_buttonTapSource = tap;
  backend->played.clear();
  music->buttonTapSound();
  t.Frames(1);
  music->buttonTapSound();
  EXPECT_EQ(backend->played, std::vector<std::string>{"tap"});
}

}  // namespace

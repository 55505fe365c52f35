// AudioSource playback state: play, stop, pause, one-shots, clip ends, the listener's pause,
// play-on-awake and disabled sources, and what the backend is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

using testing_support::TestEngine;

// Runs audio sources without sound and checks both their state and what a backend is told. The
// recording backend turns each call into a short string; the fixture installs it, empties its
// list, and makes sources with clips of chosen length. Tests call the source or the listener, run
// frames of 1/60 s, and compare times and the list of strings. Numbers in the strings are cut to
// three characters, not rounded, so 0.25 reads 0.2.
struct RecordingBackend : AudioBackend {
  std::vector<std::string> calls;
  void OnPlay(AudioSource& s) override { calls.push_back("play " + s.clip->name()); }
  void OnStop(AudioSource& s) override { calls.push_back("stop " + s.gameObject().name); }
  void OnPause(AudioSource&, bool paused) override { calls.push_back(paused ? "pause" : "unpause"); }
  void OnPlayOneShot(AudioSource&, const AudioClip& c, float v) override {
    calls.push_back("shot " + c.name() + " " + std::to_string(v).substr(0, 3));
  }
  void OnSourceChanged(AudioSource& s) override { calls.push_back("volume " + std::to_string(s.volume).substr(0, 3)); }
  void OnListenerChanged(float v, bool p) override {
    calls.push_back("listener " + std::to_string(v).substr(0, 3) + (p ? " paused" : ""));
  }
};

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    RegisterAudioComponents();
    Audio::SetBackend(backend);
    // Drops whatever installing the backend may have reported, so each test compares only its own
    // calls.
    backend->calls.clear();
  }
  // Every source made here sits on an object called Speaker and plays a clip called beep, and the
  // expected strings and log messages rely on both names. The clip is created with its length
  // directly, so no file is involved.
  AudioSource* MakeSource(float clipLength, bool loop = false) {
    GameObject* o = t.engine.CreateGameObject("Speaker");
    auto* s = o->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = AudioClip::Create("beep", clipLength);
    s->loop = loop;
    return s;
  }
  TestEngine t;
  std::shared_ptr<RecordingBackend> backend = std::make_shared<RecordingBackend>();
};

TEST_F(AudioSourceTest, AClipStopsAfterItsLengthOnRealTime) {
  AudioSource* s = MakeSource(0.5f);
  Time::SetTimeScale(0);  // a paused game still finishes its sounds
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  // 29 frames are just under 0.5 s and the 30th reaches it. Running out puts the time back to 0
  // but is not reported as a stop, so the backend list holds only the play.
  t.Frames(29);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 29 / 60.0f, 1e-4f);
  t.Frames(1);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0);
  EXPECT_EQ(backend->calls, (std::vector<std::string>{"play beep"}));
}

// Plays from inside a frame, before the sources of that frame advance.
struct Player : Component {
  // Update runs before the sources advance in that frame. Without special care the new sound would
  // be charged a full frame it never played.
  void Update() override {
    if (Time::frameCount() == 2) GetComponent<AudioSource>()->Play();
  }
};

TEST_F(AudioSourceTest, APlayDuringAFrameCountsFromTheNextOne) {
  AudioSource* s = MakeSource(0.5f);
  s->gameObject().AddComponent<Player>();
  t.Frames(2);
  EXPECT_TRUE(s->isPlaying());
  // Still 0 after the frame that started it, so the 0.5 s clip needs 30 further frames.
  EXPECT_EQ(s->time(), 0);
  t.Frames(29);
  EXPECT_TRUE(s->isPlaying());
  t.Frames(1);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PitchSetsTheSpeedAndLoopsWrapAround) {
  AudioSource* fast = MakeSource(1);
  fast->pitch = 2;
  AudioSource* looped = MakeSource(0.5f, true);
  fast->Play();
  looped->Play();
  // At pitch 2 the 1 s clip is over after 0.5 s, while the looped one is just starting its second
  // pass.
  t.Frames(30);
  EXPECT_FALSE(fast->isPlaying());
  EXPECT_TRUE(looped->isPlaying());
  t.Frames(15);
  // 45 frames are 0.75 s; less one pass of 0.5 s that leaves 0.25.
  EXPECT_NEAR(looped->time(), 0.25f, 1e-4f);
  t.Frames(600);
  EXPECT_TRUE(looped->isPlaying());
}

// Pausing keeps the position: 12 frames give 0.2 s, 120 paused frames add nothing, and 6 more make
// 0.3. A paused source reports not playing, so isPaused is what tells it from a stopped one.
TEST_F(AudioSourceTest, StopPauseAndUnPause) {
  AudioSource* s = MakeSource(1);
  s->Play();
  t.Frames(12);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  t.Frames(120);
  EXPECT_NEAR(s->time(), 0.2f, 1e-4f);
  s->UnPause();
  t.Frames(6);
  EXPECT_NEAR(s->time(), 0.3f, 1e-4f);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0);
  s->Stop();  // stopping a stopped source tells nobody
  EXPECT_EQ(backend->calls, (std::vector<std::string>{"play beep", "pause", "unpause", "stop Speaker"}));
}

TEST_F(AudioSourceTest, PlayAgainRestartsFromTheBeginning) {
  AudioSource* s = MakeSource(1);
  s->Play();
  t.Frames(30);
  s->Play();
  EXPECT_EQ(s->time(), 0);
  // 89 frames since the first Play, more than the 60 of the clip, so it still plays only because
  // the second Play started over.
  t.Frames(59);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndEndOnTheirOwn) {
  AudioSource* s = MakeSource(1);
  // One-shots bring their own clip, so the source needs none.
  s->clip = nullptr;
  s->PlayOneShot(AudioClip::Create("click", 0.25f), 0.5f);
  t.Frames(6);
  s->PlayOneShot(AudioClip::Create("click", 0.25f));
  EXPECT_EQ(s->oneShotCount(), 2);
  EXPECT_TRUE(s->isPlaying());
  // Each shot keeps its own clock of 15 frames. The first has now had 6 + 9 and ends, the second
  // has had 9 and needs 6 more. Their ends are not reported to the backend.
  t.Frames(9);
  EXPECT_EQ(s->oneShotCount(), 1);
  t.Frames(6);
  EXPECT_EQ(s->oneShotCount(), 0);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(backend->calls, (std::vector<std::string>{"shot click 0.5", "shot click 1.0"}));
}

TEST_F(AudioSourceTest, StopEndsOneShotsTooAndANullShotIsOneError) {
  AudioSource* s = MakeSource(1);
  s->PlayOneShot(AudioClip::Create("click", 5));
  s->Stop();
  EXPECT_EQ(s->oneShotCount(), 0);
  EXPECT_FALSE(s->isPlaying());
  s->PlayOneShot(nullptr);
  EXPECT_EQ(Log::Count("PlayOneShot on 'Speaker' was called with no clip"), 1u);
  EXPECT_FALSE(s->isPlaying());
}

// The listener's pause freezes time but leaves isPlaying true, unlike Pause on the source itself.
// Music stands at 0.1 s with its one-shot still counted, and the remaining 54 frames complete its
// 60.
TEST_F(AudioSourceTest, ListenerPauseFreezesEverySourceButThoseThatIgnoreIt) {
  AudioSource* music = MakeSource(1);
  AudioSource* ui = MakeSource(1);
  ui->ignoreListenerPause = true;
  music->Play();
  ui->Play();
  music->PlayOneShot(AudioClip::Create("hit", 0.2f));
  t.Frames(6);
  AudioListener::SetPause(true);
  EXPECT_TRUE(AudioListener::pause());
  t.Frames(300);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_NEAR(music->time(), 0.1f, 1e-4f);
  EXPECT_EQ(music->oneShotCount(), 1);
  EXPECT_FALSE(ui->isPlaying());  // ran to its end meanwhile
  AudioListener::SetPause(false);
  t.Frames(54);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(music->oneShotCount(), 0);
}

// Volume is held between 0 and 1. Not-a-number cannot be clamped to a sensible value, so it is
// refused and the last volume, 0, stays; the backend hears nothing of it.
TEST_F(AudioSourceTest, ListenerVolumeIsClampedAndGarbageIsRefused) {
  EXPECT_EQ(AudioListener::volume(), 1);
  AudioListener::SetVolume(0.25f);
  AudioListener::SetVolume(3);
  EXPECT_EQ(AudioListener::volume(), 1);
  AudioListener::SetVolume(-1);
  EXPECT_EQ(AudioListener::volume(), 0);
  AudioListener::SetVolume(std::nanf(""));
  EXPECT_EQ(AudioListener::volume(), 0);
  EXPECT_EQ(Log::Count("AudioListener.volume must be a number"), 1u);
  EXPECT_EQ(backend->calls, (std::vector<std::string>{"listener 0.2", "listener 1.0", "listener 0.0"}));
}

TEST_F(AudioSourceTest, TheBackendHearsOfChangesOncePerFrame) {
  AudioSource* s = MakeSource(10);
  s->Play();
  // Two writes before a frame reach the backend as one call with the last value, and the following
  // frames, with no change, send none.
  s->volume = 0.3f;
  s->volume = 0.4f;
  t.Frames(3);
  EXPECT_EQ(backend->calls, (std::vector<std::string>{"play beep", "volume 0.4"}));
}

TEST_F(AudioSourceTest, DisablingDeactivatingOrDestroyingStopsTheSource) {
  AudioSource* a = MakeSource(10);
  AudioSource* b = MakeSource(10);
  AudioSource* c = MakeSource(10);
  a->Play();
  b->Play();
  c->Play();
  a->SetEnabled(false);
  b->gameObject().SetActive(false);
  // The pointer c is dead after this line, so the only evidence that the source stopped is the
  // third "stop Speaker" in the backend's list.
  DestroyImmediate(&c->gameObject());
  EXPECT_FALSE(a->isPlaying());
  EXPECT_FALSE(b->isPlaying());
  EXPECT_EQ(std::count(backend->calls.begin(), backend->calls.end(), "stop Speaker"), 3);
  t.Frames(2);
  a->SetEnabled(true);
  EXPECT_FALSE(a->isPlaying());  // enabling again does not resume
}

TEST_F(AudioSourceTest, ADisabledSourceCannotPlay) {
  AudioSource* s = MakeSource(1);
  s->SetEnabled(false);
  s->Play();
  s->PlayOneShot(AudioClip::Create("x", 1));
  EXPECT_FALSE(s->isPlaying());
  // Both calls log the same error, hence two. Disabling a silent source reports no stop either, so
  // the backend list stays empty.
  EXPECT_EQ(Log::Count("can not play a disabled audio source on 'Speaker'"), 2u);
  EXPECT_TRUE(backend->calls.empty());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysOnEveryEnable) {
  ASSERT_NE(t.LoadSceneText(R"({"objects": [
      {"name": "Music", "components": [{"type": "AudioSource", "clip": "theme", "loop": true, "volume": 0.5}]},
      {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "theme", "playOnAwake": false}]},
      {"name": "Ears", "components": [{"type": "AudioListener"}]}]})"),
            nullptr);
  auto* music = GameObject::Find("Music")->GetComponent<AudioSource>();
  auto* quiet = GameObject::Find("Quiet")->GetComponent<AudioSource>();
  // Playing already after the load, before any frame. The first source does not set playOnAwake,
  // so the default is on.
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->clip->name(), "theme");
  EXPECT_EQ(music->volume, 0.5f);
  EXPECT_FALSE(quiet->isPlaying());
  EXPECT_NE(GameObject::Find("Ears")->GetComponent<AudioListener>(), nullptr);
  music->SetEnabled(false);
  EXPECT_FALSE(music->isPlaying());
  music->SetEnabled(true);
  EXPECT_TRUE(music->isPlaying());
  // Enabling plays from the beginning; the earlier position is not resumed.
  EXPECT_EQ(music->time(), 0);
  // The same through its object, as a scene event switches it.
  music->gameObject().SetActive(false);
  music->gameObject().SetActive(true);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(quiet->isPlaying());
}

// Settings such as the clip are copied, the running state is not. MakeSource turned play on awake
// off, so the first copy stays silent; a copy made after it is turned on starts within
// Instantiate.
TEST_F(AudioSourceTest, ACopyOfAPlayingSourceStartsSilent) {
  AudioSource* s = MakeSource(5);
  s->Play();
  t.Frames(10);
  GameObject* copy = Instantiate(s->gameObject());
  auto* c = copy->GetComponent<AudioSource>();
  EXPECT_FALSE(c->isPlaying());
  EXPECT_EQ(c->time(), 0);
  EXPECT_EQ(c->clip, s->clip);
  c->playOnAwake = true;
  GameObject* played = Instantiate(*copy);
  EXPECT_TRUE(played->GetComponent<AudioSource>()->isPlaying());
}

// The handlers are found by their text, so renaming Play or Stop would break scene events without
// a compile error.
TEST_F(AudioSourceTest, SceneHandlersPlayAndStop) {
  AudioSource* s = MakeSource(5);
  s->gameObject().SendMessage("Play");
  EXPECT_TRUE(s->isPlaying());
  s->gameObject().SendMessage("Stop");
  EXPECT_FALSE(s->isPlaying());
}

}  // namespace
}  // namespace engine

// Sound through SDL2_mixer on SDL's silent "dummy" device: what the mixer plays for each source
// (channels, volumes, loops, pauses, one-shots) follows the sources and the listener, and a machine
// without a sound device runs silent after one warning.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TestEngine.h"
#include "engine/audio/AudioFile.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::TestEngine;

// Two seconds of a quiet 440 Hz tone, 16-bit mono.
void WriteWav(const fs::path& path) {
  // Two seconds at 22050 samples per second make 44100 samples, so the data chunk below holds
  // 88200 bytes.
  const uint32_t rate = 22050, samples = rate * 2;
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  // The RIFF size leaves out the eight bytes before its own end: 36 header bytes plus 88200 bytes
  // of samples give 88236.
  u32(36 + samples * 2);
  f.write("WAVEfmt ", 8);
  u32(16);
  // PCM format first, then one channel. The byte rate and the frame size further down follow from
  // one channel of two bytes.
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(samples * 2);
  // The sign flips every 25 samples, so one period is 50 samples and 22050 / 50 gives 441 Hz. The
  // cast through int16_t keeps the two's-complement bits of -3000 for the unsigned writer.
  for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(3000 * ((i / 25) % 2 ? 1 : -1))));
}

class SdlAudioTest : public ::testing::Test {
 protected:
  // The process id in the folder name keeps test processes running side by side from deleting each
  // other's files.
  SdlAudioTest() : assets_(fs::temp_directory_path() / ("sdl-audio-" + std::to_string(::getpid()))) {
    RegisterAudioComponents();
    fs::create_directories(assets_ / "audio");
    WriteWav(assets_ / "audio" / "tone.wav");
    WriteWav(assets_ / "audio" / "blip.wav");
    std::ofstream(assets_ / "audio" / "clips.json") << R"({"blip": 0.05})";  // shorter than its file
    SceneManager::SetAssetsRoot(assets_);
  }
  ~SdlAudioTest() override { fs::remove_all(assets_); }

  void SetUp() override {
    // SDL picks its driver when audio is opened, so the variable must be set before Open. The last
    // argument overwrites a driver already chosen in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    backend = SdlAudioBackend::Open();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use backend
    // without checking it.
    ASSERT_TRUE(backend) << "SDL's dummy sound device did not open";
    Audio::SetBackend(backend);
  }

  // The default clip is the two-second tone, long enough to still be sounding when a test counts
  // channels after a few frames.
  AudioSource* MakeSource(const char* clip = "tone") {
    auto* s = t.engine.CreateGameObject("Speaker")->AddComponent<AudioSource>();
    s->clip = AudioClip::Load(clip);
    return s;
  }

  fs::path assets_;
  TestEngine t;
  std::shared_ptr<SdlAudioBackend> backend;
};

TEST_F(SdlAudioTest, AClipPlaysAtTheSourceVolumeTimesTheListenerUntilStopped) {
  AudioSource* s = MakeSource();
  s->volume = 0.5f;
  s->loop = true;
  s->Play();
  EXPECT_EQ(backend->soundingChannels(*s), 1);
  // The mixer's full volume is 128, so 0.5 gives 64. Halving the listener as well gives 0.5 * 0.5
  // * 128 = 32, and that change shows without a frame passing.
  EXPECT_EQ(backend->clipVolume(*s), 64);
  AudioListener::SetVolume(0.5f);
  EXPECT_EQ(backend->clipVolume(*s), 32);
  s->volume = 1;
  t.Frames(2);  // changes of a playing source are noticed once a frame
  EXPECT_EQ(backend->clipVolume(*s), 64);
  s->mute = true;
  t.Frames(2);
  EXPECT_EQ(backend->clipVolume(*s), 0);
  EXPECT_EQ(backend->soundingChannels(*s), 1) << "a muted source keeps playing, unheard";
  s->Play();  // again from the start: still one channel
  EXPECT_EQ(backend->soundingChannels(*s), 1);
  s->Stop();
  EXPECT_EQ(backend->soundingChannels(*s), 0);
  // -1 says that no channel plays the clip, which differs from the 0 of a muted source that still
  // holds its channel.
  EXPECT_EQ(backend->clipVolume(*s), -1);
}

TEST_F(SdlAudioTest, PausesHoldTheSoundAndTheListenerPauseSparesSourcesThatIgnoreIt) {
  AudioSource* music = MakeSource();
  music->ignoreListenerPause = true;
  music->Play();
  AudioSource* engineSound = MakeSource();
  engineSound->Play();
  AudioListener::SetPause(true);
  // A paused channel doesn't count as sounding. The listener's pause works at once, and lifting it
  // brings the count back without another Play.
  EXPECT_EQ(backend->soundingChannels(*engineSound), 0);
  EXPECT_EQ(backend->soundingChannels(*music), 1);
  AudioListener::SetPause(false);
  EXPECT_EQ(backend->soundingChannels(*engineSound), 1);
  engineSound->Pause();
  EXPECT_EQ(backend->soundingChannels(*engineSound), 0);
  engineSound->UnPause();
  EXPECT_EQ(backend->soundingChannels(*engineSound), 1);
}

TEST_F(SdlAudioTest, OneShotsPlayOverTheClipAndStopWithTheSource) {
  AudioSource* s = MakeSource();
  s->Play();
  s->PlayOneShot(AudioClip::Load("tone"), 0.5f);
  s->PlayOneShot(AudioClip::Load("tone"));
  // The clip and each one-shot take a channel of their own, 1 + 2 = 3, and none replaces another.
  EXPECT_EQ(backend->soundingChannels(*s), 3);
  s->Stop();
  EXPECT_EQ(backend->soundingChannels(*s), 0);
}

TEST_F(SdlAudioTest, ASourceSwitchedOffOrDestroyedFallsSilent) {
  AudioSource* a = MakeSource();
  a->Play();
  a->SetEnabled(false);
  EXPECT_EQ(backend->soundingChannels(*a), 0);
  AudioSource* b = MakeSource();
  b->Play();
  // The source now holds two channels, so destroying it has to release the one-shot as well as the
  // clip.
  b->PlayOneShot(AudioClip::Load("tone"));
  GameObject* obj = &b->gameObject();
  DestroyImmediate(obj);
  AudioListener::SetVolume(0.3f);  // walks every channel: none may reach the destroyed source
  t.Frames(2);
  AudioSource* c = MakeSource();
  c->Play();
  // More than one here would mean that a channel left from an earlier source was counted for the
  // new one.
  EXPECT_EQ(backend->soundingChannels(*c), 1);
}

TEST_F(SdlAudioTest, ASoundOutlivingItsDestroyedSourceIsCutAtTheNextChange) {
  // The game's clip length says the sound is over while the file still plays on.
  AudioSource* s = MakeSource("blip");
  s->Play();
  // Ten frames of 1/60 s are about 0.17 s: past the 0.05 s given in clips.json, but well inside
  // the two-second file.
  t.Frames(10);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(backend->soundingChannels(*s), 1);
  DestroyImmediate(&s->gameObject());  // nothing playing as far as the source knows: no stop
  // The source is gone and can't be asked about, so from here the test counts busy channels
  // whoever owns them.
  EXPECT_EQ(backend->busyChannels(), 1);
  AudioListener::SetVolume(0.8f);
  EXPECT_EQ(backend->busyChannels(), 0);
}

TEST_F(SdlAudioTest, AClipWithoutASoundFilePlaysSilently) {
  // The fixture writes no file of this name. Load must still return a clip, and whether the source
  // is playing must not depend on the mixer having a channel for it.
  AudioSource* s = MakeSource("nothing-here");
  s->Play();
  EXPECT_TRUE(s->isPlaying()) << "the game's own state plays on";
  EXPECT_EQ(backend->soundingChannels(*s), 0);
}

TEST(SdlAudioDevice, NoneMeansOneWarningAndASilentGame) {
  TestEngine t;
  // A driver name SDL doesn't know makes Open fail even on a machine that has sound hardware.
  setenv("SDL_AUDIODRIVER", "no-such-device", 1);
  EXPECT_FALSE(SdlAudioBackend::Open());
  int warnings = 0;
  for (const auto& line : Log::Captured())
    if (line.text.find("no sound device") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
  // The environment belongs to the whole process, so the bad driver name is cleared before other
  // tests run.
  unsetenv("SDL_AUDIODRIVER");
}


// The game's own sound files: each one the mixer can read and play, at the length clips.json says.
TEST(ShippedSounds, EveryClipLoadsAndPlaysOnTheMixer) {
  RegisterAudioComponents();
  TestEngine t;
  SceneManager::SetAssetsRoot(SHIPPED_ASSETS);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto backend = SdlAudioBackend::Open();
  ASSERT_TRUE(backend) << "SDL's dummy sound device did not open";
  Audio::SetBackend(backend);
  int clips = 0;
  for (const auto& e : fs::directory_iterator(fs::path(SHIPPED_ASSETS) / "audio")) {
    // The folder also holds clips.json, which is not a sound.
    if (e.path().extension() != ".wav") continue;
    ++clips;
    std::string name = e.path().stem().string();
    auto* s = t.engine.CreateGameObject(name)->AddComponent<AudioSource>();
    s->clip = AudioClip::Load(name);
    // Load gets the bare name without extension, and the path it resolves to must be the very file
    // the loop found.
    EXPECT_EQ(s->clip->file(), e.path()) << name;
    EXPECT_GT(s->clip->length(), 0.04f) << name << ": no length in clips.json";
    s->Play();
    EXPECT_EQ(backend->soundingChannels(*s), 1) << name << " does not play";
    // Stopping each clip gives its channel back, so the loop doesn't use up the mixer's limited
    // channels.
    s->Stop();
  }
  // Without this check an empty folder would pass, since the loop would have tested nothing.
  EXPECT_GT(clips, 0) << "no sound files under " << SHIPPED_ASSETS;
  // The backend was installed in shared audio state, so it is taken out before the local engine
  // and backend are destroyed.
  Audio::SetBackend(nullptr);
}

TEST_F(SdlAudioTest, ASongFileFromOutsideTheAssetsPlays) {
  // This is outside the audio folder where clips are looked up by name, but still under assets_,
  // so the fixture's destructor removes it too.
  fs::path songs = assets_ / "elsewhere";
  fs::create_directories(songs);
  WriteWav(songs / "My Song.wav");
  std::string error;
  AudioSource* s = t.engine.CreateGameObject("Player")->AddComponent<AudioSource>();
  s->clip = LoadAudioFile(songs / "My Song.wav", error);
  ASSERT_TRUE(s->clip) << error;
  s->Play();
  t.Frames(1);
  EXPECT_EQ(backend->soundingChannels(*s), 1);
}

}  // namespace
}  // namespace engine

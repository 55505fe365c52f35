// Clips by name: the per-engine cache, files and lengths from assets/audio, and clip fields in
// scene files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "TestEngine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::TestEngine;

// Loads clips by name against a throwaway assets folder and checks which file and length each one
// gets. The fixture makes a folder per process and test, points the scene manager's assets root at
// it, and deletes it at the end; tests write sound files and a lengths file there before they
// load. The last test feeds the same kinds of name through a scene file's clip field, where a bad
// name fails the load instead of giving a silent clip.
class AudioClipTest : public ::testing::Test {
 protected:
  AudioClipTest() {
    RegisterAudioComponents();
    root = fs::temp_directory_path() / ("audio_clip_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    // The folders must exist beforehand, since an ofstream creates files but not their
    // directories.
    fs::create_directories(root / "audio" / "ui");
    SceneManager::SetAssetsRoot(root);
  }
  ~AudioClipTest() override { fs::remove_all(root); }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next Load.
  void Write(const fs::path& rel, const std::string& text) { std::ofstream(root / rel) << text; }

  TestEngine t;
  fs::path root;
};

TEST_F(AudioClipTest, ANameWithNoFileStillGivesAOneSecondClipSharedPerEngine) {
  AudioClipPtr a = AudioClip::Load("horn");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name(), "horn");
  EXPECT_EQ(a->length(), AudioClip::kDefaultLength);
  EXPECT_TRUE(a->file().empty());
  EXPECT_EQ(AudioClip::Load("horn"), a);
  EXPECT_NE(AudioClip::Load("horn2"), a);
  {
    // While the inner engine lives, Load uses its cache, so the same name gives a different clip.
    TestEngine other;
    EXPECT_NE(AudioClip::Load("horn"), a);
  }
}

TEST_F(AudioClipTest, FilesAndLengthsComeFromTheAudioFolder) {
  // The sound files hold only four letters, so the lengths can come from nowhere but clips.json.
  // Its keys are clip names: the path below the audio folder, without extension.
  Write("audio/click.wav", "RIFF");
  Write("audio/ui/tap.ogg", "OggS");
  Write("audio/clips.json", R"({"click": 0.25, "ui/tap": 0.1, "broken": "long", "negative": -2})");
  AudioClipPtr click = AudioClip::Load("click");
  EXPECT_EQ(click->length(), 0.25f);
  EXPECT_EQ(click->file(), root / "audio" / "click.wav");
  AudioClipPtr tap = AudioClip::Load("ui/tap");
  EXPECT_EQ(tap->length(), 0.1f);
  EXPECT_EQ(tap->file(), root / "audio" / "ui" / "tap.ogg");
  // A length that is not a number, or is negative, costs one error for that clip and falls back to
  // the default; the other entries still count.
  EXPECT_EQ(AudioClip::Load("broken")->length(), AudioClip::kDefaultLength);
  EXPECT_EQ(AudioClip::Load("negative")->length(), AudioClip::kDefaultLength);
  EXPECT_TRUE(AudioClip::Load("clips")->file().empty());  // the lengths file is no sound
  EXPECT_EQ(Log::Count("the length of clip 'broken'"), 1u);
  EXPECT_EQ(Log::Count("the length of clip 'negative'"), 1u);
}

// The JSON is cut off in the middle. Two different clips are loaded, yet the error comes once, so
// a failed read must not be repeated for each clip.
TEST_F(AudioClipTest, AnUnreadableLengthsFileIsOneErrorAndDefaults) {
  Write("audio/clips.json", "{\"click\": ");
  EXPECT_EQ(AudioClip::Load("click")->length(), AudioClip::kDefaultLength);
  EXPECT_EQ(AudioClip::Load("other")->length(), AudioClip::kDefaultLength);
  EXPECT_EQ(Log::Count("cannot read the clip lengths"), 1u);
}

TEST_F(AudioClipTest, AnEmptyNameIsAnError) {
  EXPECT_EQ(AudioClip::Load(""), nullptr);
  EXPECT_EQ(Log::Count("a clip needs a name"), 1u);
}

// A name asked for in code that would leave the audio folder is one error and a silent clip.
TEST_F(AudioClipTest, ANameOutsideTheAudioFolderIsRefusedOnce) {
  fs::create_directories(root / "elsewhere");
  // A real file lies where the climbing names lead: from audio, "../elsewhere/horn" reaches it. An
  // empty file() therefore shows a refusal and not just a missing file.
  Write("elsewhere/horn.wav", "RIFF");
  for (const char* name : {"../elsewhere/horn", "/etc/hostname", "ui/../../elsewhere/horn"}) {
    SCOPED_TRACE(name);
    // Cleared for each name, so the count below covers only its two loads, the second of which
    // finds the cached clip and stays quiet.
    Log::ClearCaptured();
    AudioClipPtr a = AudioClip::Load(name);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->file().empty());
    EXPECT_EQ(AudioClip::Load(name), a);
    EXPECT_EQ(Log::Count("AudioClip.Load"), 1u);
  }
}

struct FieldCase {
  const char* name;
  const char* value;
  bool loads;
  const char* message;  // part of the one error when it does not
};

// AudioClipTest is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ClipField : public AudioClipTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(ClipField, SceneFilesSetClipsByNameOrNull) {
  const FieldCase& c = GetParam();
  // The value goes in as raw JSON, so a name carries its own quotes. Play on awake is off to keep
  // the load from starting the sound.
  std::string json = std::string(R"({"objects": [{"name": "Horn", "components": [{"type": "AudioSource", "playOnAwake": false, "clip": )") +
                     c.value + "}]}]}";
  Scene* s = t.LoadSceneText(json);
  EXPECT_EQ(s != nullptr, c.loads) << c.name;
  if (c.loads) {
    auto* src = GameObject::Find("Horn")->GetComponent<AudioSource>();
    if (std::string(c.value) == "null") EXPECT_EQ(src->clip, nullptr);
    else EXPECT_EQ(src->clip, AudioClip::Load("beep"));
  } else {
    EXPECT_EQ(Log::Count(c.message), 1u);
    // Counts the whole log for the word, so a second error about the same field would fail here.
    EXPECT_EQ(Log::Count("clip"), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Audio, ClipField,
                         ::testing::Values(FieldCase{"ByName", R"("beep")", true, ""},
                                           FieldCase{"Null", "null", true, ""},
                                           FieldCase{"Number", "5", false, "expected a clip name or null, got 5"},
                                           FieldCase{"Empty", R"("")", false, "expected a clip name or null"},
                                           FieldCase{"ClimbingOut", R"("../../etc/hostname")", false, "'..'"},
                                           FieldCase{"Absolute", R"("/etc/hostname")", false, "absolute"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine

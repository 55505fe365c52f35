// The `screenshot FILE` script command: it writes what the frame source draws, and stops the script
// with its line when there is nothing drawn or the file cannot be written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "TestEngine.h"
#include "app/Registration.h"
#include "app/Script.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/RgbaImage.h"

namespace {

namespace fs = std::filesystem;

// Runs short script texts against a test engine and checks the error or the PNG that comes out.
// Run parses the text under the name shots.e2e and executes it with Host, which steps the engine
// one frame at a time. Parse errors and failures while running come back the same way, and nullopt
// means success.
struct Host : app::ScriptHost {
  testing_support::TestEngine* t;
  bool Frame() override {
    t->Frames(1);
    return true;
  }
  double simulatedSeconds() const override { return 0; }
};

class ScreenshotCommand : public ::testing::Test {
 protected:
  ScreenshotCommand() : dir(fs::temp_directory_path() / ("shot-cmd-" + std::to_string(::getpid()))) {
    app::RegisterAll();
    // The pointer has no initial value, so it must be set before a script asks for a frame.
    host.t = &t;
    fs::create_directories(dir);
  }
  ~ScreenshotCommand() override { fs::remove_all(dir); }

  app::CommandResult Run(const std::string& text) {
    std::string error;
    auto script = app::Script::Parse(text, "shots.e2e", error);
    if (!script) return error;
    bool stopped = false;
    return script->Run(host, stopped);
  }

  testing_support::TestEngine t;
  Host host;
  fs::path dir;
};

TEST_F(ScreenshotCommand, WritesTheDrawnFrameAsPng) {
  engine::FrameCapture::SetSource([](std::string&) {
    engine::RgbaImage img(8, 4);
    // The one green pixel is off centre so that a flip shows: upside down it would land in row 1,
    // mirrored in column 6.
    img.Set(1, 2, {0, 1, 0, 1});
    return img;
  });
  // The folder sub does not exist yet, so the command has to create it.
  fs::path file = dir / "sub" / "frame.png";
  EXPECT_EQ(Run("screenshot \"" + file.string() + "\"\n"), std::nullopt);
  std::string error;
  auto back = engine::ReadPng(file, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width, 8);
  EXPECT_EQ(back->At(1, 2), engine::Color(0, 1, 0, 1));
}

TEST_F(ScreenshotCommand, StopsTheScriptWithItsLineWhenItCannot) {
  auto nothing = Run("frames 1\nscreenshot a.png\n");
  ASSERT_TRUE(nothing);
  EXPECT_EQ(nothing->rfind("shots.e2e:2: cannot take a screenshot: ", 0), 0u) << *nothing;
  EXPECT_NE(nothing->find("--headless --render"), std::string::npos);

  engine::FrameCapture::SetSource([](std::string&) { return engine::RgbaImage(2, 2); });
  // A plain file where the path needs a directory makes the save fail whatever the user's
  // permissions.
  fs::path blocked = dir / "file";
  fs::create_directories(dir);
  { std::FILE* f = std::fopen(blocked.c_str(), "w"); std::fclose(f); }
  auto unwritable = Run("screenshot \"" + (blocked / "x.png").string() + "\"\n");
  ASSERT_TRUE(unwritable);
  EXPECT_NE(unwritable->find("cannot save the screenshot"), std::string::npos) << *unwritable;

  auto usage = Run("screenshot\n");
  ASSERT_TRUE(usage);
  EXPECT_NE(usage->find("shots.e2e:1"), std::string::npos) << *usage;
}

}  // namespace

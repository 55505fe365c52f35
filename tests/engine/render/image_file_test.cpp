// Pictures to and from PNG files, and where screenshots come from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "TestEngine.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/RgbaImage.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A folder that lives as long as the object. Its destructor removes the whole tree, including
// folders and files the test made inside.
class TempDir {
 public:
  // The process id keeps test programs that run at the same time apart, and the counter separates
  // folders made within one process.
  TempDir() : path_(fs::temp_directory_path() / ("render-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))) {
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

TEST(PngFile, RoundTripsEveryPixelAndMakesTheFolder) {
  for (bool fast : {false, true}) {
    SCOPED_TRACE(fast ? "fast" : "small");
    TempDir dir;
    RgbaImage img(3, 2);
    img.Set(0, 0, {1, 0, 0, 1});
    img.Set(2, 1, {0, 0, 1, 0.5f});
    img.Set(1, 0, {0.2f, 0.4f, 0.6f, 1});
    std::string error;
    // The "shots" folder doesn't exist yet, so the write succeeds only if WritePng creates it.
    fs::path file = dir.path() / "shots" / "a.png";
    ASSERT_TRUE(WritePng(file, img, error, fast)) << error;
    auto back = ReadPng(file, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    // Pixels are compared exactly, in both the fast and the small form, including those never set
    // and the half transparent one.
    EXPECT_EQ(back->pixels, img.pixels);
    EXPECT_EQ(back->At(0, 0), Color(1, 0, 0, 1));
    EXPECT_EQ(back->At(5, 5), Color::clear());  // outside reads clear
  }
}

TEST(PngFile, SaysWhyItCannotReadOrWrite) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(ReadPng(dir.path() / "missing.png", error));
  EXPECT_NE(error.find("missing.png"), std::string::npos);

  fs::path text = dir.path() / "text.png";
  std::ofstream(text) << "not a picture";
  error.clear();
  EXPECT_FALSE(ReadPng(text, error));
  EXPECT_FALSE(error.empty());

  // A sprite that is a pipe or an endless device is refused before anything is read.
  ASSERT_EQ(::mkfifo((dir.path() / "piped.png").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir.path() / "endless.png");
  for (const char* name : {"piped.png", "endless.png"}) {
    error.clear();
    EXPECT_FALSE(ReadPng(dir.path() / name, error));
    EXPECT_NE(error.find(name), std::string::npos) << error;
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  }

  error.clear();
  EXPECT_FALSE(WritePng(dir.path() / "empty.png", RgbaImage{}, error));
  EXPECT_EQ(error, "there is no picture to write");

  error.clear();
  EXPECT_FALSE(WritePng(text / "inside-a-file.png", RgbaImage(1, 1), error));  // its folder is a file
  EXPECT_FALSE(error.empty());
}

TEST(FrameCapture, GrabsFromTheSourceOfThisEngineOnly) {
  std::string error;
  {
    // The inner scope ends this engine before the next one starts. The source set here must go
    // with it, or the last check would find one still available.
    testing_support::TestEngine t;
    EXPECT_FALSE(FrameCapture::available());
    EXPECT_FALSE(FrameCapture::Grab(error));
    EXPECT_NE(error.find("--headless --render"), std::string::npos);
    FrameCapture::SetSource([](std::string&) { return RgbaImage(4, 2); });
    auto img = FrameCapture::Grab(error);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 4);
    // A source reports failure by returning nothing and filling in the reason, which Grab must
    // hand on unchanged to its caller.
    FrameCapture::SetSource([](std::string& why) -> std::optional<RgbaImage> {
      why = "the window is gone";
      return std::nullopt;
    });
    EXPECT_FALSE(FrameCapture::Grab(error));
    EXPECT_EQ(error, "the window is gone");
  }
  testing_support::TestEngine next;
  EXPECT_FALSE(FrameCapture::available());
}

}  // namespace
}  // namespace engine

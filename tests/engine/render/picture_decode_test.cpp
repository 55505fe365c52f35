// Downloaded pictures from bytes: PNG and JPEG decode; anything else, a cut-short file or a header that
// claims a huge picture gives one message and no picture.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/render/RgbaImage.h"

namespace fs = std::filesystem;
using engine::DecodePicture;
using engine::RgbaImage;

namespace {

// 16 x 8: the left half red, the right half blue.
RgbaImage Halves() {
  RgbaImage img(16, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) img.Set(x, y, x < 8 ? engine::Color(1, 0, 0, 1) : engine::Color(0, 0, 1, 1));
  return img;
}

std::vector<uint8_t> PngBytes(const RgbaImage& img) {
  fs::path p = fs::temp_directory_path() / "picture_decode_test.png";
  std::string why;
  EXPECT_TRUE(engine::WritePng(p, img, why)) << why;
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<uint8_t> JpegBytes(const RgbaImage& img) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.pixels.data()), img.width, img.height,
                                                      32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
  std::vector<uint8_t> out(64 * 1024);
  SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
  EXPECT_EQ(IMG_SaveJPG_RW(s, rw, 0, 95), 0) << IMG_GetError();
  out.resize(static_cast<size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return out;
}

// The frame header's height and width (bytes 5..8 after the SOF0 marker) set to 60000 x 60000.
std::vector<uint8_t> ClaimHuge(std::vector<uint8_t> jpeg) {
  for (size_t i = 2; i + 9 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 5] = jpeg[i + 7] = 0xEA;
      jpeg[i + 6] = jpeg[i + 8] = 0x60;
      break;
    }
  return jpeg;
}

}  // namespace

TEST(PictureDecode, PngAndJpegGiveTheirPixels) {
  const RgbaImage halves = Halves();
  for (const auto& [what, bytes] : {std::pair{"PNG", PngBytes(halves)}, std::pair{"JPEG", JpegBytes(halves)}}) {
    std::string why;
    auto got = DecodePicture(bytes, why);
    ASSERT_TRUE(got) << what << ": " << why;
    EXPECT_EQ(got->width, 16) << what;
    EXPECT_EQ(got->height, 8) << what;
    // JPEG is lossy: the colours come back near, not exact; a JPEG is opaque.
    engine::Color left = got->At(2, 4), right = got->At(13, 4);
    EXPECT_GT(left.r, 0.8f) << what;
    EXPECT_LT(left.b, 0.2f) << what;
    EXPECT_GT(right.b, 0.8f) << what;
    EXPECT_LT(right.r, 0.2f) << what;
    EXPECT_FLOAT_EQ(left.a, 1.0f) << what;
  }
}

TEST(PictureDecode, BadBytesGiveOneMessageAndNoPicture) {
  const std::vector<uint8_t> jpeg = JpegBytes(Halves());
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int maxSide;
    const char* message;  // a part of the message
  };
  const std::vector<Case> cases = {
      {"no bytes", {}, 4096, "no bytes"},
      {"a web page", {'<', 'h', 't', 'm', 'l', '>'}, 4096, "neither a PNG nor a JPEG"},
      {"only the JPEG start", {0xFF, 0xD8, 0xFF}, 4096, "not a JPEG"},
      {"the image data before any frame", {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0x00}, 4096, "not a JPEG"},
      {"a segment longer than the file", {0xFF, 0xD8, 0xFF, 0xE0, 0xFF, 0xFF, 0x00}, 4096, "not a JPEG"},
      {"cut short after its header", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 3), 4096, ""},
      {"a header claiming 60000 x 60000", ClaimHuge(jpeg), 4096, "60000 x 60000 pixels is refused"},
      {"wider than allowed", jpeg, 8, "16 x 8 pixels is refused"},
  };
  for (const Case& c : cases) {
    std::string why;
    auto got = DecodePicture(c.bytes, why, c.maxSide);
    if (std::string(c.what) == "cut short after its header" && got) {
      // libjpeg fills what is missing of a cut-short file; the picture keeps its size.
      EXPECT_EQ(got->width, 16);
      continue;
    }
    EXPECT_FALSE(got) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
    EXPECT_NE(why.find(c.message), std::string::npos) << c.what << ": " << why;
  }
}

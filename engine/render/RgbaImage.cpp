#include "engine/render/RgbaImage.h"

#include <png.h>

#include <cmath>
#include <cstring>

#include "engine/core/FileRead.h"

namespace engine {

namespace {

// Clamps, then rounds to the nearest step: 0.5 becomes 127.5 and so 128. A byte read by At and
// written by Set keeps its value.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

}  // namespace

Color RgbaImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
  // Four bytes a pixel, row by row: (3, 2) in a picture 10 wide starts at (2 * 10 + 3) * 4 = 92.
  const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void RgbaImage::Set(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

bool WritePng(const std::filesystem::path& path, const RgbaImage& image, std::string& error, bool fast) {
  // libpng gets a bare pointer and goes by width and height, so a short buffer would be read past
  // its end.
  if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
    error = "there is no picture to write";
    return false;
  }
  std::error_code ec;
  // An error here stays in ec: if the folder is missing, the write below fails and reports it.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(image.width);
  img.height = static_cast<png_uint_32>(image.height);
  img.format = PNG_FORMAT_RGBA;
  if (fast) img.flags |= PNG_IMAGE_FLAG_FAST;
  if (!png_image_write_to_file(&img, path.c_str(), 0, image.pixels.data(), 0, nullptr)) {
    error = "cannot write " + path.string() + ": " + img.message;
    png_image_free(&img);
    return false;
  }
  return true;
}

namespace {
std::optional<RgbaImage> Decode(const void* bytes, size_t size, int maxSide, std::string& error) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (size == 0 || !png_image_begin_read_from_memory(&img, bytes, size)) {
    error = size == 0 ? std::string("no bytes") : std::string("not a PNG: ") + img.message;
    return std::nullopt;
  }
  if (img.width == 0 || img.height == 0 || img.width > static_cast<unsigned>(maxSide) ||
      img.height > static_cast<unsigned>(maxSide)) {
    error = "a picture of " + std::to_string(img.width) + " x " + std::to_string(img.height) + " pixels is refused";
    png_image_free(&img);
    return std::nullopt;
  }
  img.format = PNG_FORMAT_RGBA;
  RgbaImage out(static_cast<int>(img.width), static_cast<int>(img.height));
  if (!png_image_finish_read(&img, nullptr, out.pixels.data(), 0, nullptr)) {
    error = std::string("not a PNG: ") + img.message;
    png_image_free(&img);
    return std::nullopt;
  }
  return out;
}
}  // namespace

std::optional<RgbaImage> ReadPng(const std::filesystem::path& path, std::string& error) {
  FileBytes file = ReadFileCapped(path, kMaxPngFileBytes);
  if (!file) {
    error = "cannot read " + file.error;
    return std::nullopt;
  }
  auto out = Decode(file.bytes->data(), file.bytes->size(), kMaxPngFileSide, error);
  if (!out) error = "cannot read " + path.string() + ": " + error;
  return out;
}

std::optional<RgbaImage> DecodePng(const std::vector<uint8_t>& bytes, std::string& error, int maxSide) {
  return Decode(bytes.data(), bytes.size(), maxSide, error);
}

}  // namespace engine

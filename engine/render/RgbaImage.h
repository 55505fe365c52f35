// A picture in memory, 8-bit RGBA, top row first: screenshots and sprites on their way to and from
// PNG files, and downloaded pictures.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct RgbaImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4

  RgbaImage() = default;
  RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
  bool empty() const { return width <= 0 || height <= 0; }
  // x from the left, y from the top; 0..1 per channel. Out of range reads clear.
  Color At(int x, int y) const;
  void Set(int x, int y, Color c);
};

// Writes an 8-bit RGBA PNG, creating the folder; false with a message when it cannot. `fast` trades
// a larger file for a much shorter write (screenshots taken while the game runs).
bool WritePng(const std::filesystem::path& path, const RgbaImage& image, std::string& error, bool fast = false);
// Reads a PNG file of at most kMaxPngFileBytes and kMaxPngFileSide pixels a side as RGBA; nothing,
// with a message naming the file, when it is missing, not a regular file, too big or not a PNG.
inline constexpr std::uint64_t kMaxPngFileBytes = 64ull << 20;
inline constexpr int kMaxPngFileSide = 8192;
std::optional<RgbaImage> ReadPng(const std::filesystem::path& path, std::string& error);
// The same from bytes in memory (a download); a picture wider or taller than maxSide is refused.
std::optional<RgbaImage> DecodePng(const std::vector<uint8_t>& bytes, std::string& error, int maxSide = 4096);
// A downloaded picture, PNG or JPEG (told apart by their first bytes), from bytes in memory; a picture
// wider or taller than maxSide is refused from its header, before it is decoded.
std::optional<RgbaImage> DecodePicture(const std::vector<uint8_t>& bytes, std::string& error, int maxSide = 4096);

}  // namespace engine

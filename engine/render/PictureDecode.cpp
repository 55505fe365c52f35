// Downloaded pictures: PNG through libpng (RgbaImage.cpp), JPEG through SDL2_image. The size is read
// from the picture's header before anything is decoded, so a header that claims a huge picture costs
// nothing.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

#include "engine/render/RgbaImage.h"

namespace engine {
namespace {

bool IsPng(const std::vector<uint8_t>& b) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return b.size() >= 8 && std::memcmp(b.data(), kSignature, 8) == 0;
}

bool IsJpeg(const std::vector<uint8_t>& b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

unsigned Be16(const std::vector<uint8_t>& b, size_t i) { return (static_cast<unsigned>(b[i]) << 8) | b[i + 1]; }

// The width and height of a JPEG's frame header, or false when the markers before it do not hold together.
bool JpegSize(const std::vector<uint8_t>& b, unsigned& width, unsigned& height) {
  size_t i = 2;
  while (i + 1 < b.size()) {
    if (b[i] != 0xFF) return false;
    while (i + 1 < b.size() && b[i + 1] == 0xFF) ++i;  // fill bytes
    if (i + 1 >= b.size()) return false;
    const uint8_t marker = b[i + 1];
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a length
      i += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return false;  // the end, or the image data, before any frame
    if (i + 4 > b.size()) return false;
    const unsigned length = Be16(b, i + 2);
    if (length < 2) return false;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 7 || i + 9 > b.size()) return false;
      height = Be16(b, i + 5);
      width = Be16(b, i + 7);
      return true;
    }
    i += 2 + length;
  }
  return false;
}

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

std::optional<RgbaImage> DecodeJpeg(const std::vector<uint8_t>& bytes, std::string& error, int maxSide) {
  unsigned width = 0, height = 0;
  if (!JpegSize(bytes, width, height)) {
    error = "not a JPEG: no frame header";
    return std::nullopt;
  }
  if (width == 0 || height == 0 || width > static_cast<unsigned>(maxSide) || height > static_cast<unsigned>(maxSide)) {
    error = "a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is refused";
    return std::nullopt;
  }
  static const bool ready = (IMG_Init(IMG_INIT_JPG) & IMG_INIT_JPG) != 0;
  if (!ready) {
    error = std::string("no JPEG decoder: ") + IMG_GetError();
    return std::nullopt;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Surface loaded(rw ? IMG_LoadJPG_RW(rw) : nullptr);
  if (rw) SDL_RWclose(rw);
  if (!loaded) {
    error = std::string("not a JPEG: ") + IMG_GetError();
    return std::nullopt;
  }
  Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba || rgba->w != static_cast<int>(width) || rgba->h != static_cast<int>(height)) {
    error = rgba ? std::string("not a JPEG: its size changed while decoding") : std::string(SDL_GetError());
    return std::nullopt;
  }
  RgbaImage out(rgba->w, rgba->h);
  if (SDL_LockSurface(rgba.get()) != 0) {
    error = SDL_GetError();
    return std::nullopt;
  }
  const size_t row = static_cast<size_t>(out.width) * 4;
  for (int y = 0; y < out.height; ++y)
    std::memcpy(out.pixels.data() + y * row, static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, row);
  SDL_UnlockSurface(rgba.get());
  return out;
}

}  // namespace

std::optional<RgbaImage> DecodePicture(const std::vector<uint8_t>& bytes, std::string& error, int maxSide) {
  if (bytes.empty()) {
    error = "no bytes";
    return std::nullopt;
  }
  if (IsPng(bytes)) return DecodePng(bytes, error, maxSide);
  if (IsJpeg(bytes)) return DecodeJpeg(bytes, error, maxSide);
  error = "neither a PNG nor a JPEG picture";
  return std::nullopt;
}

}  // namespace engine

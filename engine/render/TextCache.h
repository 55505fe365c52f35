// Labels turned into textures with SDL_ttf and a font from the system (DejaVu Sans from Debian's
// fonts-dejavu-core), cached by text, pixel size, wrap width and alignment. Glyphs are white, so the
// label's colour tints them. Entries not used for a while are dropped. Needs a current GL context.
#pragma once
#include <epoxy/gl.h>

#include <map>
#include <string>
#include <tuple>

struct _TTF_Font;

namespace engine {

class TextCache {
 public:
  struct Entry {
    GLuint texture = 0;
    int width = 0, height = 0;  // pixels
    long lastUsed = 0;
  };
  enum class Align { Left, Center, Right };

  TextCache();
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The font file used: the first of the usual Debian paths that exists, empty when none does.
  static std::string FindFont();
  bool hasFont() const { return !fontPath_.empty(); }

  // Null for empty text, no font, or a size below 1 pixel. wrapWidth <= 0 breaks only at newlines.
  const Entry* Get(const std::string& text, int pixelSize, int wrapWidth, Align align, long frame);
  // Drops what was not used since frame - keepFrames.
  void Evict(long frame, long keepFrames = 60);
  size_t size() const { return entries_.size(); }

 private:
  _TTF_Font* Font(int pixelSize);

  std::string fontPath_;
  bool ttfReady_ = false;
  std::map<int, _TTF_Font*> fonts_;
  std::map<std::tuple<std::string, int, int, int>, Entry> entries_;
};

}  // namespace engine

// Sprite pictures for UI images: assets/sprites/<name>.png, loaded once per file as GL textures.
// A name without a file is remembered as missing, so the image is drawn in its colour alone.
#pragma once
#include <epoxy/gl.h>

#include <map>
#include <string>

namespace engine {

class SpriteCache {
 public:
  SpriteCache() = default;
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // 0 when there is no such sprite (or it cannot be read: one warning per file).
  GLuint Get(const std::string& name);

 private:
  std::map<std::string, GLuint> textures_;  // by file path; 0 for missing
};

}  // namespace engine

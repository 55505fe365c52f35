#include "engine/render/SpriteCache.h"

#include <filesystem>

#include "engine/core/AssetPath.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/render/RgbaImage.h"
#include "engine/render/RuntimeSprites.h"

namespace engine {

namespace {
GLuint Upload(const RgbaImage& img) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  // Four bytes per pixel make each row a multiple of 4, so this alignment implies no padding: a
  // 3-pixel row is 12 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return tex;
}
}  // namespace

SpriteCache::~SpriteCache() {
  for (auto& [path, t] : textures_)
    if (t) glDeleteTextures(1, &t);
}

GLuint SpriteCache::Get(const std::string& name) {
  if (name.empty()) return 0;
  if (auto picture = RuntimeSprites::Find(name)) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    GLuint tex = Upload(*picture);
    textures_.emplace(name, tex);
    return tex;
  }
  std::string why;
  // Sprite names may come from outside the game (ad networks): they never leave the sprites folder.
  std::filesystem::path path = ConfinedPath(SceneManager::AssetsRoot() / "sprites", name, ".png", why);
  std::string key = path.empty() ? "\n" + name : path.string();  // a refused name is cached under itself
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  if (path.empty()) {
    Log::Error("UI: sprite refused: {}; drawn in its colour", why);
    textures_.emplace(std::move(key), 0);
    return 0;
  }
  GLuint tex = 0;
  std::error_code ec;
  // A missing sprite is drawn in its colour quietly; anything else standing there is said once.
  if (std::filesystem::exists(path, ec)) {
    std::string error;
    if (auto img = ReadPng(path, error)) {
      tex = Upload(*img);
    } else {
      Log::Warning("UI: sprite '{}': {}; drawn in its colour", name, error);
    }
  }
  textures_.emplace(std::move(key), tex);
  return tex;
}

}  // namespace engine

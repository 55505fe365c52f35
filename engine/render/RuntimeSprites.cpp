/*
 * Keeps pictures in a table held by the current engine, under generated names; Add stores one and
 * Find looks it up, giving null for an unknown name.
 */
#include "engine/render/RuntimeSprites.h"

#include <map>

#include "engine/core/Engine.h"

namespace engine {

namespace {
struct SpriteTable {
  std::map<std::string, std::shared_ptr<const RgbaImage>> byName;
  int next = 1;
};
SpriteTable& Table() { return Engine::Current().Module<SpriteTable>(); }
}  // namespace

std::string RuntimeSprites::Add(std::shared_ptr<const RgbaImage> picture) {
  SpriteTable& t = Table();
  // The counter only rises, so a name is not given twice.
  std::string name = "runtime:" + std::to_string(t.next++);
  t.byName[name] = std::move(picture);
  return name;
}

std::shared_ptr<const RgbaImage> RuntimeSprites::Find(const std::string& name) {
  SpriteTable& t = Table();
  auto it = t.byName.find(name);
  return it == t.byName.end() ? nullptr : it->second;
}

}  // namespace engine

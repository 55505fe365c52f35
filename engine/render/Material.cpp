#include "engine/render/Material.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {

struct SharedMaterials {
  std::map<std::string, std::shared_ptr<Material>, std::less<>> byName;
};

}  // namespace

std::shared_ptr<Material> Material::Shared(std::string_view name) {
  auto& byName = Engine::Current().Module<SharedMaterials>().byName;
  auto it = byName.find(name);
  if (it == byName.end()) it = byName.emplace(std::string(name), std::make_shared<Material>(std::string(name))).first;
  return it->second;
}

bool Material::IsShared(std::string_view name) {
  const auto& byName = Engine::Current().Module<SharedMaterials>().byName;
  return byName.find(name) != byName.end();
}

void Material::SetFloat(std::string_view property, float value) {
  auto it = floats_.find(property);
  if (it == floats_.end()) floats_.emplace(std::string(property), value);
  else it->second = value;
}

float Material::GetFloat(std::string_view property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetColor(std::string_view property, Color value) {
  auto it = colors_.find(property);
  if (it == colors_.end()) colors_.emplace(std::string(property), value);
  else it->second = value;
}

Color Material::GetColor(std::string_view property) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? Color::white() : it->second;
}

bool Material::HasProperty(std::string_view property) const {
  return floats_.contains(property) || colors_.contains(property);
}

}  // namespace engine

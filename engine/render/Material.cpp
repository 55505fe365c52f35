/*
 * Stores named properties, keeps the per-engine table of shared materials and reads material
 * fields from JSON. The reader takes named materials from Shared, so fields using the same name
 * point to one object, and it asks HasProperty before each write so that values already set
 * survive a later load.
 */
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
  // The maps compare with std::less<>, so find takes the string_view as it is; a std::string is
  // built only when a new key goes in.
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

bool FieldCodec<MaterialPtr>::Read(const nlohmann::json& j, MaterialPtr& v, FieldContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return true;
  }
  if (j.is_string()) {
    v = Material::Shared(j.get<std::string>());
    return true;
  }
  if (!j.is_object()) return ctx.Fail("expected null, a material name or an object of properties, got " + Excerpt(j));
  // A named material is the engine's shared one: the properties given here are its first values, and
  // a property the game has already set (a garage's paint, say) keeps the game's value.
  auto name = j.find("name");
  if (name != j.end() && !name->is_string())
    return ctx.Fail("the material's name must be a string, got " + Excerpt(*name));
  MaterialPtr m = name != j.end() ? Material::Shared(name->get<std::string>()) : std::make_shared<Material>();
  for (auto& [key, value] : j.items()) {
    if (key == "name") continue;
    // Both maps are asked, so a float already stored under this key also holds back a colour from
    // the file, and the other way round.
    const bool keep = m->HasProperty(key);
    if (value.is_number()) {
      if (!keep) m->SetFloat(key, value.get<float>());
      continue;
    }
    Color c;
    // The path grows while the colour is read, "material" becoming "material._Color", and is put
    // back before the next key.
    std::string base = ctx.field;
    ctx.field = base + "." + key;
    if (!FieldCodec<Color>::Read(value, c, ctx)) return false;
    ctx.field = base;
    if (!keep) m->SetColor(key, c);
  }
  // Assigned last, so a failed read leaves the field pointing to the material it had.
  v = std::move(m);
  return true;
}

}  // namespace engine

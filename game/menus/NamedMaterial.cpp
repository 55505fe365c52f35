#include "game/menus/NamedMaterial.h"

#include <map>

#include "engine/core/Engine.h"

namespace {

struct MaterialLibrary {
  std::map<std::string, std::shared_ptr<engine::Material>, std::less<>> byName;
};

}  // namespace

NamedMaterial::NamedMaterial(std::string_view name) {
  auto& library = engine::Engine::Current().Module<MaterialLibrary>().byName;
  auto it = library.find(name);
  if (it == library.end()) it = library.emplace(std::string(name), std::make_shared<engine::Material>(std::string(name))).first;
  material_ = it->second;
}

bool engine::FieldCodec<NamedMaterial>::Read(const nlohmann::json& j, NamedMaterial& v, FieldContext& ctx) {
  if (j.is_null()) {
    v = NamedMaterial();
    return true;
  }
  if (!j.is_string() || j.get_ref<const std::string&>().empty())
    return ctx.Fail("expected a material name or null, got " + j.dump());
  v = NamedMaterial(j.get_ref<const std::string&>());
  return true;
}

/*
 * Turns a name from a scene file into a handle on the engine's shared material, or an empty handle
 * for null.
 */
#include "game/menus/NamedMaterial.h"

NamedMaterial::NamedMaterial(std::string_view name) : material_(engine::Material::Shared(name)) {}

bool engine::FieldCodec<NamedMaterial>::Read(const nlohmann::json& j, NamedMaterial& v, FieldContext& ctx) {
  if (j.is_null()) {
    v = NamedMaterial();
    return true;
  }
  // An empty name is refused; null is how to ask for none.
  if (!j.is_string() || j.get_ref<const std::string&>().empty())
    return ctx.Fail("expected a material name or null, got " + j.dump());
  v = NamedMaterial(j.get_ref<const std::string&>());
  return true;
}

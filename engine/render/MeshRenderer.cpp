#include "engine/render/MeshRenderer.h"

#include <cctype>
#include <string>

namespace engine {

namespace {
constexpr const char* kShapeNames[] = {"box", "sphere", "cylinder", "capsule", "plane"};
}  // namespace

Color MeshRenderer::drawColor() const {
  if (!material || !material->HasProperty("_Color")) return color;
  Color m = material->GetColor("_Color");
  return {color.r * m.r, color.g * m.g, color.b * m.b, color.a * m.a};
}

bool ParsePrimitiveShape(std::string_view name, PrimitiveShape& out) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (int i = 0; i < 5; ++i)
    if (lower == kShapeNames[i]) {
      out = static_cast<PrimitiveShape>(i);
      return true;
    }
  return false;
}

bool FieldCodec<PrimitiveShape>::Read(const nlohmann::json& j, PrimitiveShape& v, FieldContext& ctx) {
  if (j.is_string()) {
    if (ParsePrimitiveShape(j.get<std::string>(), v)) return true;
    return ctx.Fail("expected box, sphere, cylinder, capsule or plane, got " + j.dump());
  }
  if (j.is_number_integer()) {
    long long n = j.get<long long>();
    if (n >= 0 && n <= 4) {
      v = static_cast<PrimitiveShape>(n);
      return true;
    }
  }
  return ctx.Fail("expected a shape name or 0 to 4, got " + j.dump());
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
  if (!j.is_object()) return ctx.Fail("expected null, a material name or an object of properties, got " + j.dump());
  // A named material is the engine's shared one: the properties given here are its first values, and
  // a property the game has already set (a garage's paint, say) keeps the game's value.
  auto name = j.find("name");
  if (name != j.end() && !name->is_string())
    return ctx.Fail("the material's name must be a string, got " + name->dump());
  MaterialPtr m = name != j.end() ? Material::Shared(name->get<std::string>()) : std::make_shared<Material>();
  for (auto& [key, value] : j.items()) {
    if (key == "name") continue;
    const bool keep = m->HasProperty(key);
    if (value.is_number()) {
      if (!keep) m->SetFloat(key, value.get<float>());
      continue;
    }
    Color c;
    std::string base = ctx.field;
    ctx.field = base + "." + key;
    if (!FieldCodec<Color>::Read(value, c, ctx)) return false;
    ctx.field = base;
    if (!keep) m->SetColor(key, c);
  }
  v = std::move(m);
  return true;
}

}  // namespace engine

#include "engine/render/MeshRenderer.h"

#include <cctype>
#include <string>

#include "engine/render/RenderSettings.h"

namespace engine {

namespace {
// Must stay in the enum's order, because the index found here is cast straight to PrimitiveShape.
constexpr const char* kShapeNames[] = {"box", "sphere", "cylinder", "capsule", "plane"};
}  // namespace

Color MeshRenderer::drawColor() const {
  if (nightOnly && RenderSettings::ambientBlend() < 0.5f) return {color.r, color.g, color.b, 0};
  if (!material || !material->HasProperty("_Color")) return color;
  Color m = material->GetColor("_Color");
  return {color.r * m.r, color.g * m.g, color.b * m.b, color.a * m.a};
}

bool ParsePrimitiveShape(std::string_view name, PrimitiveShape& out) {
  std::string lower;
  // tolower is undefined for negative values, which a plain char may hold, hence the cast.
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
    return ctx.Fail("expected box, sphere, cylinder, capsule or plane, got " + Excerpt(j));
  }
  if (j.is_number_integer()) {
    // Checked at full width before the cast, so a huge number cannot shrink into a valid shape.
    long long n = j.get<long long>();
    if (n >= 0 && n <= 4) {
      v = static_cast<PrimitiveShape>(n);
      return true;
    }
  }
  return ctx.Fail("expected a shape name or 0 to 4, got " + Excerpt(j));
}

}  // namespace engine

// A simple shape drawn in the world: a box, sphere, cylinder, capsule or plane filling `size` (in
// the object's own units, so the transform's scale applies) around `center`, lit by the sun, in
// `color` times the material's "_Color". Scene files name the shape ("box", "sphere", "cylinder",
// "capsule", "plane") or give its number; a material is null, a name, or
// {"name": "Road", "_Color": [r, g, b, a], "<float property>": 0.5}. A lamp, a head- or tail-light
// shines by its own light (`emission`, 0 to 1, mostly at night); a pool of lamp light on the road is
// drawn at night only (`nightOnly`).
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/render/Material.h"

namespace engine {

// Box: size is the full extent. Sphere: an ellipsoid inside the box. Cylinder and capsule: upright
// along Y, height size.y, across size.x by size.z. Plane: size.x by size.z, facing up, size.y unused.
enum class PrimitiveShape { Box = 0, Sphere = 1, Cylinder = 2, Capsule = 3, Plane = 4 };

class MeshRenderer : public Component {
 public:
  PrimitiveShape shape = PrimitiveShape::Box;
  Vec3 size{1, 1, 1};
  Vec3 center;
  Color color = Color::white();
  MaterialPtr material;  // shared by copies of the object, as a prefab's material is
  float emission = 0;    // 0 lit by the sun and sky only; 1 its own colour whatever the light
  bool nightOnly = false;

  static void Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Field("shape", &MeshRenderer::shape)
        .Field("size", &MeshRenderer::size)
        .Field("center", &MeshRenderer::center)
        .Field("color", &MeshRenderer::color)
        .Field("material", &MeshRenderer::material)
        .Field("emission", &MeshRenderer::emission)
        .Field("nightOnly", &MeshRenderer::nightOnly);
  }

  void SetColor(Color c) { color = c; }
  // What is drawn: color times the material's "_Color" (white when it has none); clear for a
  // night-only shape while the sky is the day's.
  Color drawColor() const;
};

// "box" ... "plane", any case; false for another name.
bool ParsePrimitiveShape(std::string_view name, PrimitiveShape& out);

template <>
struct FieldCodec<PrimitiveShape> {
  static bool Read(const nlohmann::json& j, PrimitiveShape& v, FieldContext& ctx);
};

}  // namespace engine

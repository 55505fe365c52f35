// A terrain: a grid of resolution x resolution heights spanning size.x by size.z from the object's
// origin towards +X and +Z. heights are row-major by Z (heights[z * resolution + x]) in 0..1 and
// scaled by maxHeight. Always static (on a Rigidbody it is ignored with an error).
#pragma once
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class HeightFieldCollider : public Collider {
 public:
  int resolution = 2;
  Vec2 size{10, 10};  // x and z extent in metres
  float maxHeight = 1;
  std::vector<float> heights;

  static void Reflect(TypeBuilder<HeightFieldCollider>& t);

  // Height in world units above the object's origin at local (x, z), bilinear between samples;
  // 0 outside the grid or when the data does not match the resolution.
  float SampleHeight(float localX, float localZ) const;
};

}  // namespace engine

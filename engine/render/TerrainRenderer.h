// Ground drawn from a grid of heights, with nothing to hit: rolling hills around a play area. The
// grid is laid out as a HeightFieldCollider's (resolution x resolution heights, row-major by Z, 0..1,
// spanning size.x by size.z from the object's origin towards +X and +Z, scaled by maxHeight), drawn in
// `color`. Its mesh is built once and again only when the grid changes. With drawFloor false the cells
// whose four corners are all at 0 are left out: ground the scene draws itself covers its foot there.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

class TerrainRenderer : public Component {
 public:
  int resolution = 2;
  Vec2 size{10, 10};  // x and z extent in metres
  float maxHeight = 1;
  std::vector<float> heights;
  Color color{0.36f, 0.52f, 0.27f, 1};
  bool drawFloor = true;

  static void Reflect(TypeBuilder<TerrainRenderer>& t) {
    t.Field("resolution", &TerrainRenderer::resolution)
        .Field("size", &TerrainRenderer::size)
        .Field("maxHeight", &TerrainRenderer::maxHeight)
        .Field("heights", &TerrainRenderer::heights)
        .Field("color", &TerrainRenderer::color)
        .Field("drawFloor", &TerrainRenderer::drawFloor);
  }
};

}  // namespace engine

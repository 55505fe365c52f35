// Seedable random source with the ranges the game uses.
#pragma once
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace engine {

class Random {
 public:
  static void InitState(uint64_t seed);
  // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Float in [min, max], both ends included.
  static float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  static float value();
  static Vec3 insideUnitSphere();
  static Vec2 insideUnitCircle();
  static std::mt19937_64& Engine();
};

}  // namespace engine

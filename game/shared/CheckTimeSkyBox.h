// Picks the day or the night sky from the device's local clock when its scene starts: day from
// 06:00 to 17:59. The skybox material blends its two skies by "_Blend" (0 day, 1 night).
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

class CheckTimeSkyBox : public engine::Component {
 public:
  // Scene data only: the skybox material carries both skies.
  std::string texttureDay;
  std::string texttureNight;

  static void Reflect(engine::TypeBuilder<CheckTimeSkyBox>& t);

  void Start() override;

  void CheckTime();
  void ChangeSkyBox(bool isDay);
};

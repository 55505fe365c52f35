// The garages' camber and suspension controls. Each handler sets its value on the player vehicle,
// when there is one, and stores it either way for the level scenes, which apply "CamberF",
// "CamberR", "SuspenFront" and "SuspenRear" at their start. Also each garage's return to its
// defaults when the player leaves the customisation panel without applying.
//
// The suspension target sliders and the suspension distance sliders of an axle store under the
// same key, so it holds whichever moved last, and the levels apply it as a distance.
#pragma once
#include "engine/core/Component.h"

namespace engine {
class Slider;
template <typename T>
class TypeBuilder;
}  // namespace engine

class VehicleCustomization : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<VehicleCustomization>& t);

  void SetFrontCambersBySlider(engine::Slider* slider);
  void SetRearCambersBySlider(engine::Slider* slider);
  void SetFrontSuspensionTargetsBySlider(engine::Slider* slider);
  void SetRearSuspensionTargetsBySlider(engine::Slider* slider);
  void SetAllSuspensionTargetsByButton(float strength);
  void SetFrontSuspensionDistancesBySlider(engine::Slider* slider);
  void SetRearSuspensionDistancesBySlider(engine::Slider* slider);

  // City garage: camber 0 on the vehicle; "CamberF", "CamberR", "SuspenFront", "SuspenRear" 0.
  // The vehicle's suspension is left as it is.
  static void ResetForCityGarage();
  // Off-road garage: camber 0 and suspension distance 0.2 on the vehicle, and the same four
  // values stored.
  static void ResetForOffroadGarage();
};

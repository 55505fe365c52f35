/*
 * Turns slider and button events into a call on the player's vehicle and a stored float. A handler
 * only picks a setter and a key; Apply does both writes, and ApplySlider checks the slider before
 * it. The setters come from the engine's class of the same name, aliased as Kit, which is not the
 * component defined here. The garage resets use Apply too, except where a value must reach the
 * store alone.
 */
#include "game/menus/VehicleCustomization.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Slider.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/PlayerVehicle.h"
#include "engine/vehicle/VehicleCustomization.h"

namespace {

using Setter = bool (*)(engine::CarController&, float);
using Kit = engine::VehicleCustomization;

constexpr float kOffroadSuspension = 0.2f;

// The garage has no player vehicle of its own until its scene registers one; the value is kept
// for the levels all the same.
void Apply(Setter set, const char* key, float value) {
  // The setter's result is dropped, so the value is stored whether or not the car took it.
  if (engine::CarController* car = engine::PlayerVehicle::Get()) set(*car, value);
  engine::Prefs::SetFloat(key, value);
}

// The handler's name serves the error messages only. On either error the vehicle and the store
// both keep their earlier values.
void ApplySlider(const char* handler, engine::Slider* slider, Setter set, const char* key) {
  if (!slider) {
    engine::Log::Error("VehicleCustomization: {} needs the slider that moved", handler);
    return;
  }
  // Stops a NaN or an infinity before either write, since a stored one would come back when a
  // level applies it at its start.
  if (!std::isfinite(slider->value)) {
    engine::Log::Error("VehicleCustomization: {} got {} from '{}'", handler, slider->value, slider->gameObject().name);
    return;
  }
  Apply(set, key, slider->value);
}

}  // namespace

// The two resets are not registered: they are static and take no event.
void VehicleCustomization::Reflect(engine::TypeBuilder<VehicleCustomization>& t) {
  t.Handler("SetFrontCambersBySlider", &VehicleCustomization::SetFrontCambersBySlider)
      .Handler("SetRearCambersBySlider", &VehicleCustomization::SetRearCambersBySlider)
      .Handler("SetFrontSuspensionTargetsBySlider", &VehicleCustomization::SetFrontSuspensionTargetsBySlider)
      .Handler("SetRearSuspensionTargetsBySlider", &VehicleCustomization::SetRearSuspensionTargetsBySlider)
      .Handler("SetAllSuspensionTargetsByButton", &VehicleCustomization::SetAllSuspensionTargetsByButton)
      .Handler("SetFrontSuspensionDistancesBySlider", &VehicleCustomization::SetFrontSuspensionDistancesBySlider)
      .Handler("SetRearSuspensionDistancesBySlider", &VehicleCustomization::SetRearSuspensionDistancesBySlider);
}

void VehicleCustomization::SetFrontCambersBySlider(engine::Slider* slider) {
  ApplySlider("SetFrontCambersBySlider", slider, &Kit::SetFrontCamber, "CamberF");
}

void VehicleCustomization::SetRearCambersBySlider(engine::Slider* slider) {
  ApplySlider("SetRearCambersBySlider", slider, &Kit::SetRearCamber, "CamberR");
}

void VehicleCustomization::SetFrontSuspensionTargetsBySlider(engine::Slider* slider) {
  ApplySlider("SetFrontSuspensionTargetsBySlider", slider, &Kit::SetFrontSuspensionTarget, "SuspenFront");
}

void VehicleCustomization::SetRearSuspensionTargetsBySlider(engine::Slider* slider) {
  ApplySlider("SetRearSuspensionTargetsBySlider", slider, &Kit::SetRearSuspensionTarget, "SuspenRear");
}

// The number comes with the event instead of from a slider, so the finite check is repeated here.
// It has a key of its own, "SuspenAll", and leaves the stored values of the two axles as they
// were.
void VehicleCustomization::SetAllSuspensionTargetsByButton(float strength) {
  if (!std::isfinite(strength)) {
    engine::Log::Error("VehicleCustomization: SetAllSuspensionTargetsByButton got {}", strength);
    return;
  }
  Apply(&Kit::SetAllSuspensionTargets, "SuspenAll", strength);
}

void VehicleCustomization::SetFrontSuspensionDistancesBySlider(engine::Slider* slider) {
  ApplySlider("SetFrontSuspensionDistancesBySlider", slider, &Kit::SetFrontSuspensionDistance, "SuspenFront");
}

void VehicleCustomization::SetRearSuspensionDistancesBySlider(engine::Slider* slider) {
  ApplySlider("SetRearSuspensionDistancesBySlider", slider, &Kit::SetRearSuspensionDistance, "SuspenRear");
}

// Static, so a garage needs no instance of the component; while no player vehicle is registered,
// only the store changes.
void VehicleCustomization::ResetForCityGarage() {
  Apply(&Kit::SetFrontCamber, "CamberF", 0);
  Apply(&Kit::SetRearCamber, "CamberR", 0);
  // Written past Apply on purpose: Apply would also set the suspension of the vehicle standing in
  // the garage.
  engine::Prefs::SetFloat("SuspenFront", 0);
  engine::Prefs::SetFloat("SuspenRear", 0);
}

void VehicleCustomization::ResetForOffroadGarage() {
  Apply(&Kit::SetFrontCamber, "CamberF", 0);
  Apply(&Kit::SetRearCamber, "CamberR", 0);
  // Uses the distance setters, not the target ones, because the levels apply these two keys as
  // distances; vehicle and store then agree on 0.2.
  Apply(&Kit::SetFrontSuspensionDistance, "SuspenFront", kOffroadSuspension);
  Apply(&Kit::SetRearSuspensionDistance, "SuspenRear", kOffroadSuspension);
}

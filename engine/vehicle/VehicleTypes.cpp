/*
 * Makes the vehicle kit's component types known to the engine under fixed names, with the render
 * components registered first.
 */
#include "engine/vehicle/VehicleTypes.h"

#include "engine/core/Reflect.h"
#include "engine/render/RenderTypes.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/EngineSound.h"
#include "engine/vehicle/MiniMapController.h"
#include "engine/vehicle/MiniMapItem.h"
#include "engine/vehicle/ParticleEffect.h"
#include "engine/vehicle/SteeringWheel.h"
#include "engine/vehicle/TouchButton.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleTouchControls.h"

namespace engine {

void RegisterVehicleComponents() {
  RegisterRenderComponents();  // the follow camera and the minimap need Camera
  // The names are given as strings, so renaming a class does not by itself change the name it is
  // registered under. A component added to the kit needs its own line here to be registered by
  // this call.
  RegisterComponent<CarController>("CarController");
  RegisterComponent<VehicleCamera>("VehicleCamera");
  RegisterComponent<TouchButton>("TouchButton");
  RegisterComponent<SteeringWheel>("SteeringWheel");
  RegisterComponent<VehicleTouchControls>("VehicleTouchControls");
  RegisterComponent<MiniMapController>("MiniMapController");
  RegisterComponent<MiniMapItem>("MiniMapItem");
  RegisterComponent<ParticleEffect>("ParticleEffect");
  RegisterComponent<EngineSound>("EngineSound");
}

}  // namespace engine

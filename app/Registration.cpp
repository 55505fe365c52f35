#include "app/Registration.h"

#include "app/Commands.h"
#include "app/ScreenshotCommand.h"
#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/vehicle/VehicleTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/dino/DinoTypes.h"
#include "game/city/CityTypes.h"
#include "game/menus/MenuTypes.h"
#include "game/services/ServiceTypes.h"
#include "game/shared/SharedTypes.h"
#include "game/offroad/OffroadTypes.h"

namespace app {

void RegisterAll() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterCoreComponents();
  engine::RegisterUiComponents();
  engine::RegisterAudioComponents();
  engine::RegisterAnimComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterNavComponents();
  engine::RegisterRenderComponents();
  engine::RegisterVehicleComponents();
  RegisterServiceComponents();
  RegisterSharedComponents();
  RegisterCityComponents();
  RegisterMenuComponents();
  RegisterDinoComponents();
  RegisterOffroadComponents();
  RegisterBasicCommands();
  RegisterVehicleCommands();
  RegisterScreenshotCommand();
  RegisterAdCommands();
  RegisterDinoCommands();
  RegisterServiceCommands();
  RegisterPlatformCommands();
  RegisterSoundCommands();
  RegisterTrafficCommands();
}

}  // namespace app

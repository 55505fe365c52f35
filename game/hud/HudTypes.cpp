#include "game/hud/HudTypes.h"

#include "engine/core/Reflect.h"
#include "game/hud/BIkeRotation.h"
#include "game/hud/CameraController.h"
#include "game/hud/CameraTumble.h"
#include "game/hud/CarDoorAnimation.h"
#include "game/hud/EmptyCameras.h"
#include "game/hud/ForEditor.h"
#include "game/hud/GearControl.h"
#include "game/hud/InputManager.h"
#include "game/hud/MinimapSR.h"
#include "game/hud/follow.h"
#include "game/hud/horn.h"
#include "game/hud/mipmapopenScript.h"

void RegisterHudComponents() {
  engine::RegisterComponent<InputManager>("InputManager");
  engine::RegisterComponent<CameraController>("CameraController");
  engine::RegisterComponent<CameraTumble>("CameraTumble");
  engine::RegisterComponent<follow>("follow");
  engine::RegisterComponent<MinimapSR>("MinimapSR");
  engine::RegisterComponent<mipmapopenScript>("mipmapopenScript");
  engine::RegisterComponent<Cam1>("Cam1");
  engine::RegisterComponent<Cam2>("Cam2");
  engine::RegisterComponent<topVeiwCamera>("topVeiwCamera");
  engine::RegisterComponent<CarDoorAnimation>("CarDoorAnimation");
  engine::RegisterComponent<horn>("horn");
  engine::RegisterComponent<GearControl>("GearControl");
  engine::RegisterComponent<BIkeRotation>("BIkeRotation");
  engine::RegisterComponent<ForEditor>("ForEditor");
}

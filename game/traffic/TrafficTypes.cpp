#include "game/traffic/TrafficTypes.h"

#include "engine/core/Reflect.h"
#include "game/traffic/AICarScript.h"
#include "game/traffic/AIWheelScript.h"
#include "game/traffic/BrakingSectorScript.h"
#include "game/traffic/PathScripts.h"
#include "game/traffic/Respawn.h"
#include "game/traffic/SensorSR.h"
#include "game/traffic/TrafficMarkers.h"
#include "game/traffic/TrafficSound.h"

void RegisterTrafficComponents() {
  engine::RegisterComponent<AICarScript>("AICarScript");
  engine::RegisterComponent<PathScripts>("PathScripts");
  engine::RegisterComponent<SensorSR>("SensorSR");
  engine::RegisterComponent<Respawn>("Respawn");
  engine::RegisterComponent<AIWheelScript>("AIWheelScript");
  engine::RegisterComponent<BrakingSectorScript>("BrakingSectorScript");
  engine::RegisterComponent<AICarZones>("AICarZones");
  engine::RegisterComponent<AutoStand>("AutoStand");
  engine::RegisterComponent<TrafficSound>("TrafficSound");
}

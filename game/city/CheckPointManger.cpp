#include "game/city/CheckPointManger.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/prefs/Prefs.h"
#include "game/city/LevelManager.h"
#include "game/city/VehicleController.h"

void CheckPointManger::Reflect(engine::TypeBuilder<CheckPointManger>& t) {
  t.Field("checkpoints", &CheckPointManger::checkpoints).Field("checkPointBG", &CheckPointManger::checkPointBG);
}

void CheckPointManger::Start() {
  playrcar = engine::FindObjectOfType<VehicleController>();
  LevelManager* level = LevelManager::StaticInstance;
  if (!level) return;
  if (level->playmode != PlayMode::Parking && level->playmode != PlayMode::Checkpoint) return;
  if (engine::GameObject* group = CurrentGroup()) group->SetActive(true);
}

engine::GameObject* CheckPointManger::CurrentGroup() const {
  LevelManager* level = LevelManager::StaticInstance;
  if (!level) return nullptr;
  int id;
  if (level->playmode == PlayMode::Parking)
    id = engine::Prefs::GetInt("ParkingLevelID");
  else if (level->playmode == PlayMode::Checkpoint)
    id = engine::Prefs::GetInt("CkPointLevelID");
  else
    return nullptr;
  if (id < 0 || id >= static_cast<int>(checkpoints.size()) || !checkpoints[id]) {
    engine::Log::Error("CheckPointManger on '{}': no checkpoint group for level {}", gameObject().name, id);
    return nullptr;
  }
  return checkpoints[id].get();
}

void CheckPointManger::HideIndicator(int childIndex) const {
  engine::Transform* strip = checkPointBG ? checkPointBG->transform().GetChild(childIndex) : nullptr;
  if (!strip) {
    engine::Log::Error("CheckPointManger on '{}': the checkpoint strip has no indicator {}", gameObject().name,
                       childIndex);
    return;
  }
  strip->gameObject().SetActive(false);
}

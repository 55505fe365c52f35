#include "game/city/CheckPointSR.h"

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/MiniMapItem.h"
#include "game/city/CheckPointManger.h"
#include "game/city/LevelManager.h"
#include "game/services/BridgeController.h"
#include "game/shared/SoundController.h"

namespace {

void SetRendererEnabled(engine::GameObject& o, bool enabled) {
  if (auto* r = o.GetComponent<engine::MeshRenderer>()) r->SetEnabled(enabled);
}

CheckPointSR* CheckpointAt(engine::GameObject& group, int index) {
  engine::Transform* child = group.transform().GetChild(index);
  return child ? child->gameObject().GetComponent<CheckPointSR>() : nullptr;
}

void PlayCheckPointSound() {
  if (SoundController* sounds = SoundController::Static.get()) sounds->playOnCheckPointSound();
}

engine::Routine PauseAfterAd() {
  co_await engine::Wait::Realtime(0.001f);
  if (LevelManager* level = LevelManager::StaticInstance) level->PauseMenu1();
}

}  // namespace

void CheckPointSR::Reflect(engine::TypeBuilder<CheckPointSR>& t) { t.Field("checkpointNo", &CheckPointSR::checkpointNo); }

void CheckPointSR::Start() {
  checkptmanager = transform().root().gameObject().GetComponent<CheckPointManger>();
  boxCollider = GetComponent<engine::Collider>();
}

void CheckPointSR::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player") && !other.CompareTag("playercollider")) return;
  if (checkpointNo == 0) {
    PassFirst();
    return;
  }
  Orbelt::Bridge::BridgeController* facade = Orbelt::Bridge::BridgeController::instance.get();
  if (!facade || !facade->CheckStatusShowInter()) {
    PassStep();
    return;
  }
  // The pass step may run after this checkpoint is gone with its scene.
  engine::Ref<CheckPointSR> self(this);
  facade->ShowInterstitial(
      "checkpoint", engine::MakeCallback([self] {
        if (self) self->PassStep();
      }),
      engine::MakeCallback([self] {
        if (self) self->StartCoroutine(PauseAfterAd());
      }));
}

void CheckPointSR::PassFirst() {
  if (ischecked) return;
  PlayCheckPointSound();
  ischecked = true;
  SetRenderersShown(false);
  LevelManager* level = LevelManager::StaticInstance;
  CheckPointManger* manager = checkptmanager.get();
  if (!level || !manager) return;
  if (level->playmode == PlayMode::Parking)
    manager->HideIndicator(5);
  else if (level->playmode == PlayMode::Checkpoint)
    manager->HideIndicator(6);
  else
    return;
  engine::GameObject* group = manager->CurrentGroup();
  if (CheckPointSR* next = group ? CheckpointAt(*group, 1) : nullptr) next->Reveal();
}

void CheckPointSR::PassStep() {
  LevelManager* level = LevelManager::StaticInstance;
  CheckPointManger* manager = checkptmanager.get();
  if (!level || !manager) return;
  bool parking = level->playmode == PlayMode::Parking;
  if (!parking && level->playmode != PlayMode::Checkpoint) return;
  engine::GameObject* group = manager->CurrentGroup();
  if (!group) return;
  CheckPointSR* previous = CheckpointAt(*group, checkpointNo - 1);
  if (!previous || !previous->ischecked) return;

  if (!parking && !ischecked) PlayCheckPointSound();
  ischecked = true;
  SetRenderersShown(false);
  if (parking) SetMinimapItemEnabled(false);
  if (boxCollider) boxCollider->SetEnabled(false);
  manager->HideIndicator(checkpointNo + (parking ? 5 : 6));
  int count = group->transform().childCount();
  if (count == checkpointNo + 1) manager->isAllCheckPTchecked = true;
  if (checkpointNo < count - 1)
    if (CheckPointSR* next = CheckpointAt(*group, checkpointNo + 1)) next->Reveal();
}

void CheckPointSR::Reveal() {
  SetRenderersShown(true);
  SetMinimapItemEnabled(true);
}

void CheckPointSR::SetRenderersShown(bool shown) {
  SetRendererEnabled(gameObject(), shown);
  if (engine::Transform* marker = transform().GetChild(0)) SetRendererEnabled(marker->gameObject(), shown);
}

void CheckPointSR::SetMinimapItemEnabled(bool enabled) {
  if (auto* item = GetComponent<engine::MiniMapItem>()) item->SetEnabled(enabled);
}

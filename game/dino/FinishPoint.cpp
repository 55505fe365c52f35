#include "game/dino/FinishPoint.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

void FinishPoint::Reflect(engine::TypeBuilder<FinishPoint>& t) {
  t.Field("minuteTimeOut", &FinishPoint::minuteTimeOut).Field("secondTimeOut", &FinishPoint::secondTimeOut);
}

void FinishPoint::SetOnFinishAction(std::function<void()> action) {
  if (action) onFinishAction = std::move(action);
}

void FinishPoint::Awake() {
  for (engine::MeshRenderer* m : GetComponentsInChildren<engine::MeshRenderer>(true)) marks_.emplace_back(m);
}

void FinishPoint::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player") && !other.CompareTag("playercollider")) return;
  if (onFinishAction) onFinishAction();
  // Every part of the goal's mark goes (the ring and its beacon), so nothing stands over the car.
  for (auto& r : marks_)
    if (engine::MeshRenderer* m = r.get()) m->SetEnabled(false);
}

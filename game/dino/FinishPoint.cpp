/*
 * Awake finds the renderer that OnTriggerEnter later switches off. The finish action arrives
 * separately through SetOnFinishAction, and without one entering just hides the mesh.
 */
#include "game/dino/FinishPoint.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

void FinishPoint::Reflect(engine::TypeBuilder<FinishPoint>& t) {
  t.Field("minuteTimeOut", &FinishPoint::minuteTimeOut).Field("secondTimeOut", &FinishPoint::secondTimeOut);
}

void FinishPoint::SetOnFinishAction(std::function<void()> action) {
  if (action) onFinishAction = std::move(action);
}

void FinishPoint::Awake() { meshRenderer_ = engine::Ref<engine::MeshRenderer>(GetComponentInChildren<engine::MeshRenderer>(true)); }

void FinishPoint::OnTriggerEnter(engine::Collider& other) {
  // Either tag is enough; other colliders leave the goal untouched.
  if (!other.CompareTag("Player") && !other.CompareTag("playercollider")) return;
  if (onFinishAction) onFinishAction();
  if (engine::MeshRenderer* m = meshRenderer_.get()) m->SetEnabled(false);
}

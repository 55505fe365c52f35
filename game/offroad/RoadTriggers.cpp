/*
 * Reacts to trigger zones by the road and works the driver's door. The two zone components test
 * the entering collider's tag, then start a worker's walk or a barrier's swing. In doorAction,
 * door() is a toggle driven by doorCount: odd calls open the vehicle and seat the driver, even
 * calls close it and switch the door object off. It reaches the vehicle through the Player of the
 * MountainLevelManager.
 */
#include "game/offroad/RoadTriggers.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/tween/PathMove.h"
#include "engine/ui/UiTweener.h"
#include "game/offroad/MountainLevelManager.h"
#include "game/offroad/OffroadCommon.h"

void walkworker::Reflect(engine::TypeBuilder<walkworker>& t) { t.Field("worker", &walkworker::worker); }

void walkworker::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().tag != "autocol" || !worker) return;
  engine::MoveAlongNamedPath(worker->transform(), "workerpath",
                             {6.0f, &gameObject(), "Out"});
}

void tollOpenTrigger::Reflect(engine::TypeBuilder<tollOpenTrigger>& t) {
  t.Field("tollOpen", &tollOpenTrigger::tollOpen).Field("openSound", &tollOpenTrigger::openSound);
}

void tollOpenTrigger::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().tag != "autocol" || !tollOpen) return;
  if (auto* swing = tollOpen->GetComponent<engine::TweenRotation>()) swing->PlayForward();
  // The sound does not depend on the tweener: a barrier without one is still heard.
  offroad::PlayClip(tollOpen.get(), openSound);
}

void doorAction::Reflect(engine::TypeBuilder<doorAction>& t) {
  t.Field("joystickControl", &doorAction::joystickControl)
      .Field("vehiclecamera", &doorAction::vehiclecamera)
      .Field("openSound", &doorAction::openSound)
      .Field("closeSound", &doorAction::closeSound)
      .Handler("door", &doorAction::door)
      .Handler("offThirdPerson", &doorAction::offThirdPerson);
}

void doorAction::Start() {
  doorCount = 0;
  driver = engine::GameObject::FindWithTag("Driver");
}

void doorAction::door() {
  ++doorCount;
  // The count has already gone up: the first call gives 1 and opens, the second gives 2 and
  // closes.
  if (doorCount % 2 == 0) {
    // The closing animation and sound belong to the vehicle, so switching this object off does not
    // cut them short.
    gameObject().SetActive(false);
    if (MountainLevelManager* m = MountainLevelManager::_levelManagerInstance.get()) {
      offroad::SetAnimTrigger(m->Player.get(), "close");
      offroad::PlayClip(m->Player.get(), closeSound);
    }
    return;
  }
  MountainLevelManager* m = MountainLevelManager::_levelManagerInstance.get();
  engine::GameObject* vehicle = m ? m->Player.get() : nullptr;
  // The vehicle, and its driver with it, is made by the spawner's start, which may come after this one's.
  if (!driver) driver = engine::GameObject::FindWithTag("Driver");
  offroad::SetAnimTrigger(vehicle, "open");
  offroad::PlayClip(vehicle, openSound);
  offroad::SetAnimTrigger(driver.get(), "Seat");
  // The driver's collider and rigid body are dealt with before he is attached, so that he does not
  // ride along as a second physics body inside the vehicle.
  offThirdPerson();
  if (!m) return;
  for (const auto* o : {&m->Acceleration, &m->Break, &m->Left, &m->Right, &m->Comfertbar}) offroad::Show(*o, true);
  engine::GameObject* d = driver.get();
  if (!d || !vehicle) return;
  d->transform().SetParent(&vehicle->transform(), true);
  // Local values are measured from the parent, so they are set after SetParent. Without a
  // "SeatPosition" the driver stays where attaching left him.
  if (engine::Transform* seat = vehicle->transform().Find("SeatPosition")) {
    d->transform().SetLocalPosition(seat->localPosition());
    d->transform().SetLocalRotation(seat->localRotation());
    d->transform().SetLocalScale(seat->localScale());
  }
}

void doorAction::offThirdPerson() {
  if (vehiclecamera)
    if (auto* camera = vehiclecamera->GetComponent<engine::Camera>()) camera->SetEnabled(true);
  offroad::Show(joystickControl, false);
  if (engine::GameObject* d = driver.get()) {
    if (auto* box = d->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    if (auto* body = d->GetComponent<engine::Rigidbody>()) engine::Destroy(body);
  }
}

#include "game/city/BrakableItems.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"

void BrakableItems::Start() {
  carObj = GetComponent<engine::Rigidbody>();
  carPosition = transform().position();
}

namespace {
// The car a collider belongs to: the object of its rigid body (the cars of a scene share a container, so
// the scene root is not the car), or the collider's root when no body carries it.
const engine::GameObject& CarOf(engine::Transform& part) {
  if (const engine::Rigidbody* body = part.gameObject().GetComponentInParent<engine::Rigidbody>())
    return body->gameObject();
  return part.root().gameObject();
}
}  // namespace

void BrakableItems::OnCollisionEnter(engine::Collision& collision) {
  engine::Transform* other = collision.transform;
  if (!other && collision.gameObject) other = &collision.gameObject->transform();
  if (!other || iscolling || !CarOf(*other).CompareTag("Player")) return;
  iscolling = true;
  // Delayed calls, unlike routines, still fire while the prop is hidden.
  Invoke([this] { HideForAWhile(); }, kHideDelay);
}

void BrakableItems::HideForAWhile() {
  gameObject().SetActive(false);
  Invoke([this] { ComeBack(); }, kReturnDelay);
}

void BrakableItems::ComeBack() {
  transform().SetPosition(carPosition);
  gameObject().SetActive(true);
  iscolling = false;
}

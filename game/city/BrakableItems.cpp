#include "game/city/BrakableItems.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"

void BrakableItems::Start() {
  carObj = GetComponent<engine::Rigidbody>();
  carPosition = transform().position();
}

void BrakableItems::OnCollisionEnter(engine::Collision& collision) {
  engine::Transform* other = collision.transform;
  if (!other && collision.gameObject) other = &collision.gameObject->transform();
  if (!other || iscolling || !other->root().gameObject().CompareTag("Player")) return;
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

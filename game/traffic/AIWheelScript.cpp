#include "game/traffic/AIWheelScript.h"

#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WheelCollider.h"

using engine::Vec3;

namespace {
bool IsNumber(Vec3 v) { return !std::isnan(v.x) && !std::isnan(v.y) && !std::isnan(v.z); }
bool IsNumber(engine::Quat q) { return !std::isnan(q.x) && !std::isnan(q.y) && !std::isnan(q.z) && !std::isnan(q.w); }
// Whether the world rotation is free of NaN, without multiplying it out: it is the product of the local
// rotations up the chain, which are normalized (never infinite), so it has a NaN exactly when one of them has.
bool RotationIsNumber(const engine::Transform& t) {
  for (const engine::Transform* p = &t; p; p = p->parent())
    if (!IsNumber(p->localRotation())) return false;
  return true;
}
}  // namespace

void AIWheelScript::Reflect(engine::TypeBuilder<AIWheelScript>& t) {
  t.Field("myWheelCollider", &AIWheelScript::myWheelCollider);
}

void AIWheelScript::FixedUpdate() {
  const engine::WheelCollider* wheel = myWheelCollider.get();
  if (!wheel) return;
  engine::Transform& model = transform();
  if (RotationIsNumber(model)) {
    model.Rotate(Vec3::right(), wheel->rpm() / 60 * 360 * engine::Time::fixedDeltaTime(), engine::Space::Self);
    const Vec3 e = model.localRotation().EulerAnglesXZ();
    model.SetLocalEulerAngles({e.x, wheel->steerAngle - e.z, e.z});
  }
  const engine::Transform& at = wheel->transform();
  const Vec3 up = at.up();
  // The top of the suspension travel, where the wheel's ray starts.
  auto top = [&] { return at.TransformPoint(wheel->center); };
  // A simulated wheel has just cast this very ray (down from its centre, radius + travel long): its
  // ground contact saves a second cast per wheel and step, and the ray's start is needed only without one.
  Vec3 place;
  if (wheel->attachedRigidbody()) {
    engine::WheelHit contact;
    place = wheel->GetGroundHit(contact) ? contact.point + up * wheel->radius : top() - up * wheel->suspensionDistance;
  } else {
    const Vec3 from = top();
    engine::RaycastHit hit;
    place = engine::Physics::Raycast(from, -up, hit, wheel->radius + wheel->suspensionDistance)
                ? hit.point + up * wheel->radius
                : from - up * wheel->suspensionDistance;
  }
  if (IsNumber(place)) model.SetPosition(place);
}

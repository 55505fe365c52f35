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
}  // namespace

void AIWheelScript::Reflect(engine::TypeBuilder<AIWheelScript>& t) {
  t.Field("myWheelCollider", &AIWheelScript::myWheelCollider);
}

void AIWheelScript::FixedUpdate() {
  const engine::WheelCollider* wheel = myWheelCollider.get();
  if (!wheel) return;
  engine::Transform& model = transform();
  const engine::Quat q = model.rotation();
  if (!std::isnan(q.x) && !std::isnan(q.y) && !std::isnan(q.z) && !std::isnan(q.w)) {
    model.Rotate(Vec3::right(), wheel->rpm() / 60 * 360 * engine::Time::fixedDeltaTime(), engine::Space::Self);
    const Vec3 e = model.localEulerAngles();
    model.SetLocalEulerAngles({e.x, wheel->steerAngle - e.z, e.z});
  }
  const engine::Transform& at = wheel->transform();
  const Vec3 from = at.TransformPoint(wheel->center), up = at.up();
  // A simulated wheel has just cast this very ray (down from its centre, radius + travel long): its
  // ground contact saves a second cast per wheel and step.
  bool grounded = false;
  Vec3 ground;
  if (wheel->attachedRigidbody()) {
    engine::WheelHit contact;
    grounded = wheel->GetGroundHit(contact);
    ground = contact.point;
  } else {
    engine::RaycastHit hit;
    grounded = engine::Physics::Raycast(from, -up, hit, wheel->radius + wheel->suspensionDistance);
    ground = hit.point;
  }
  const Vec3 place = grounded ? ground + up * wheel->radius : from - up * wheel->suspensionDistance;
  if (IsNumber(place)) model.SetPosition(place);
}

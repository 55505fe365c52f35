#include "game/traffic/AICarScript.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/traffic/PathScripts.h"
#include "game/traffic/SensorSR.h"

using engine::Quat;
using engine::Transform;
using engine::Vec3;

namespace {
constexpr float kPutBackLock = 5;       // seconds between put-backs, scene-wide
constexpr float kStuckSpeed = 2;        // world units per second
constexpr float kCrawlSpeed = 10;       // crawling, for a car whose cruise lies well above it
constexpr float kKmhPerUnit = 3.6f;     // topSpeed is about km/h, the body's speed in units a second
constexpr float kStuckFor = 20;         // seconds of crawling (or slow) before a put-back is considered
constexpr float kCreepSpeed = 20;       // currentSpeed under which a braking zone still lets the motor pull

void CollectActive(Transform& t, std::vector<engine::Ref<Transform>>& out) {
  for (Transform* child : t.children()) {
    if (!child->gameObject().activeSelf()) continue;
    out.emplace_back(child);
    CollectActive(*child, out);
  }
}
}  // namespace

void AICarScript::Reflect(engine::TypeBuilder<AICarScript>& t) {
  t.Field("centerOfMass", &AICarScript::centerOfMass)
      .Field("path", &AICarScript::path)
      .Field("pathGroup", &AICarScript::pathGroup)
      .Field("maxSteer", &AICarScript::maxSteer)
      .Field("wheelFL", &AICarScript::wheelFL)
      .Field("wheelFR", &AICarScript::wheelFR)
      .Field("wheelRL", &AICarScript::wheelRL)
      .Field("wheelRR", &AICarScript::wheelRR)
      .Field("currentPathObj", &AICarScript::currentPathObj)
      .Field("distFromPath", &AICarScript::distFromPath)
      .Field("maxTorque", &AICarScript::maxTorque)
      .Field("currentSpeed", &AICarScript::currentSpeed)
      .Field("topSpeed", &AICarScript::topSpeed)
      .Field("decellarationSpeed", &AICarScript::decellarationSpeed)
      .Field("inSector", &AICarScript::inSector)
      .Field("isBreaking", &AICarScript::isBreaking)
      .Field("sensorLength", &AICarScript::sensorLength)
      .Field("frontSensorStartPoint", &AICarScript::frontSensorStartPoint)
      .Field("frontSensorSideDist", &AICarScript::frontSensorSideDist)
      .Field("frontSensorsAngle", &AICarScript::frontSensorsAngle)
      .Field("sidewaySensorLength", &AICarScript::sidewaySensorLength)
      .Field("flag", &AICarScript::flag)
      .Field("avoidSpeed", &AICarScript::avoidSpeed)
      .Field("reversing", &AICarScript::reversing)
      .Field("reverCounter", &AICarScript::reverCounter)
      .Field("deadlockcounter", &AICarScript::deadlockcounter)
      .Field("waitToReverse", &AICarScript::waitToReverse)
      .Field("reverFor", &AICarScript::reverFor)
      .Field("respawnWait", &AICarScript::respawnWait)
      .Field("respawnCounter", &AICarScript::respawnCounter)
      .Field("isBreakFront", &AICarScript::isBreakFront)
      .Field("isfrontSTRTsensor", &AICarScript::isfrontSTRTsensor)
      .Field("isfrontstRTANsensor", &AICarScript::isfrontstRTANsensor)
      .Field("isfrontSTLtsensor", &AICarScript::isfrontSTLtsensor)
      .Field("isfrontstLFANsensor", &AICarScript::isfrontstLFANsensor)
      .Field("isLestside", &AICarScript::isLestside)
      .Field("isrightside", &AICarScript::isrightside)
      .Field("isFrontMidSensor", &AICarScript::isFrontMidSensor)
      .Field("isFastCar", &AICarScript::isFastCar)
      .Field("layerMask", &AICarScript::layerMask)
      .Handler("spawnCar", &AICarScript::spawnCar);
}

void AICarScript::Start() {
  layerMask = ~layerMask;
  rigid = GetComponent<engine::Rigidbody>();
  if (engine::Rigidbody* body = rigid.get()) body->centerOfMass = centerOfMass;
  GetPath();
  AICarMeshRender = GetComponentInChildren<engine::MeshRenderer>();
  started_ = true;
  if (path.empty())
    engine::Log::Error("AICarScript on '{}': its waypoint group {} has no waypoints, so the car stays where it is",
                       gameObject().name, pathGroup ? "'" + pathGroup->gameObject().name + "'" : "(none)");
}

AICarScript* AICarScript::Of(const engine::Component& part) { return part.GetComponentInParent<AICarScript>(); }

void AICarScript::GetPath() {
  path.clear();
  if (Transform* group = pathGroup.get()) CollectActive(*group, path);
}

void AICarScript::FixedUpdate() {
  if (!started_ || path.empty()) return;
  const bool steered = flag == 0;
  if (steered) GetSteer();
  Move();
  Sensors();
  // A car braking for what its braking trigger holds keeps to its lane instead of steering round it: the
  // swerve would take the trigger off the car ahead, and the car would drive on into its side.
  if (!steered && flag != 0 && isBreakFront && !reversing) GetSteer();
  Respawn();
}

void AICarScript::SetSteer(float degrees) {
  for (auto* w : {wheelFL.get(), wheelFR.get()})
    if (w) w->steerAngle = degrees;
}

void AICarScript::SetRearBrakes(float torque) {
  for (auto* w : {wheelRL.get(), wheelRR.get()})
    if (w) w->brakeTorque = torque;
}

void AICarScript::SetRearMotor(float torque) {
  for (auto* w : {wheelRL.get(), wheelRR.get()})
    if (w) w->motorTorque = torque;
}

void AICarScript::GetSteer() {
  if (path.empty()) return;
  if (currentPathObj < 0 || currentPathObj >= static_cast<int>(path.size())) currentPathObj = 0;
  Transform* waypoint = path[currentPathObj].get();
  if (!waypoint) return;
  Vec3 target = waypoint->position();
  target.y = transform().position().y;
  const Vec3 rel = transform().InverseTransformPoint(target);
  const float length = rel.Magnitude();
  // Standing on the waypoint gives no direction to steer by.
  SetSteer(length > 0 ? maxSteer * rel.x / length : 0);
  if (length <= distFromPath) currentPathObj = (currentPathObj + 1) % static_cast<int>(path.size());
}

float AICarScript::WheelSpeed(float radius, float rpm) { return std::nearbyint(radius * 6 * rpm * 60 / 1000); }

void AICarScript::Move() {
  if (const engine::WheelCollider* rear = wheelRL.get())
    currentSpeed = WheelSpeed(rear->radius, rear->rpm());
  // Something held in the braking trigger ahead (a car in the lane) takes the motor off too, so a car
  // behind brakes to keep its distance instead of pushing against it; backing up out of a jam still drives.
  const bool braking = isBreakFront && !reversing;
  if (currentSpeed > topSpeed || inSector || isBreaking || braking) {
    SetRearMotor(currentSpeed < kCreepSpeed && isBreaking ? maxTorque : 0);
    if (isBreakFront) SetRearBrakes(decellarationSpeed);
  } else {
    SetRearMotor(reversing ? -maxTorque : maxTorque);
    SetRearBrakes(0);
  }
}

bool AICarScript::Cast(const engine::Physics::RayGate& gate, const engine::Physics::RayGate::Ray& ray,
                       engine::RaycastHit& hit) const {
  return gate.Raycast(ray, hit, layerMask, false,
                      [this](const engine::RaycastHit& h) { return h.collider && Of(*h.collider) == this; });
}

void AICarScript::Sensors() {
  const Transform& t = transform();
  const Vec3 forward = t.forward(), right = t.right(), up = t.up();
  const Vec3 at = t.position();
  const Vec3 p0 = at + forward * frontSensorStartPoint;
  float avoid = 0;
  flag = 0;
  engine::RaycastHit hit;
  const Vec3 rightOrigin = p0 + right * frontSensorSideDist, leftOrigin = p0 - right * frontSensorSideDist;
  const Vec3 angledRight = Quat::AngleAxis(frontSensorsAngle, up) * forward;
  const Vec3 angledLeft = Quat::AngleAxis(-frontSensorsAngle, up) * forward;
  // One look-up of the box round every ray of this pass; each ray then tests only what it holds.
  using SensorRay = engine::Physics::RayGate::Ray;
  const SensorRay braking(p0 + Vec3::up() * 0.1f, forward, sensorLength);
  struct Obstacle {
    SensorRay ray;
    float weight;
    bool* mark;
  };
  const Obstacle rays[] = {
      {{rightOrigin, forward, sensorLength}, -1, &isfrontSTRTsensor},
      {{rightOrigin, angledRight, sensorLength}, -0.5f, &isfrontstRTANsensor},
      {{leftOrigin, forward, sensorLength}, 1, &isfrontSTLtsensor},
      {{leftOrigin, angledLeft, sensorLength}, 0.5f, &isfrontstLFANsensor},
      {{at, right, sidewaySensorLength}, -0.5f, &isLestside},
      {{at, -right, sidewaySensorLength}, 0.5f, &isrightside},
  };
  Vec3 lo = at, hi = lo;
  auto cover = [&](const SensorRay& r) {
    Vec3 end = r.end;  // where the cast ends; the far point at the full length for a ray it does not cast
    if (!r.cast || r.maxDistance > 1e6f) {
      const float len = r.direction.Magnitude();
      end = len > 0 ? r.origin + r.direction / len * r.maxDistance : r.origin;
    }
    for (Vec3 p : {r.origin, end}) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
  };
  cover(braking);
  for (const Obstacle& o : rays) cover(o.ray);
  const Vec3 margin{0.5f, 0.5f, 0.5f};
  engine::Physics::RayGate& gate = sensorGate_;
  gate.Look(lo - margin, hi + margin, rigid.get());
  auto obstacle = [&](const SensorRay& ray, bool& mark) -> int {
    if (!Cast(gate, ray, hit)) return 0;  // nothing: the mark stays
    if (hit.collider->CompareTag("road")) {
      mark = false;
      return 0;
    }
    mark = true;
    return 1;
  };

  // Braking ray: counts only while the braking trigger ahead already holds something. A miss (or the road)
  // lets go of the mark only once the trigger is empty: a car ahead that the thin ray passes by, as the
  // car behind steers round it or the two take a corner, is still in the trigger, and the trigger would
  // not mark it again before it had left.
  SensorSR* trigger = brakingTrigger.get();
  const bool held = trigger && trigger->Holds();
  if (Cast(gate, braking, hit)) {
    if (!hit.collider->CompareTag("road")) {
      if (isBreakFront) {
        ++flag;
        if (!reversing) SetRearBrakes(decellarationSpeed);
      }
    } else if (!held) {
      isBreakFront = false;
    }
  } else if (!inSector && !held) {
    SetRearBrakes(0);
    isBreakFront = false;
  }

  for (const Obstacle& o : rays) {
    if (obstacle(o.ray, *o.mark)) {
      ++flag;
      avoid += o.weight;
    }
  }
  // Blocked evenly on both sides (or only braking): the face of what is ahead picks the side.
  if (avoid == 0 && Cast(gate, SensorRay(p0, forward, sensorLength), hit) && !hit.collider->CompareTag("road"))
    avoid = hit.normal.x < 0 ? -1 : 1;
  lastAvoid_ = avoid;

  const float dt = engine::Time::fixedDeltaTime();
  const float speed = rigid ? rigid->velocity().Magnitude() : 0;
  if (speed < kStuckSpeed) {
    reverCounter += dt;
    deadlockcounter += dt;
    if (reverCounter >= waitToReverse) {
      reverCounter = 0;
      reversing = true;
    }
  } else if (!reversing) {
    reverCounter = 0;
    if (speed < CrawlSpeed()) deadlockcounter += dt;
    else deadlockcounter = 0;
  }
  if (reversing) {
    reverCounter += dt;
    if (reverCounter >= reverFor && !isBreakFront) {
      reverCounter = 0;
      reversing = false;
    }
    avoid = -avoid;
    inSector = false;
    isBreaking = false;
  }
  if (flag != 0) AvoidSteer(avoid);
}

float AICarScript::CrawlSpeed() const { return std::min(kCrawlSpeed, topSpeed / kKmhPerUnit / 2); }

void AICarScript::AvoidSteer(float senstivity) { SetSteer(avoidSpeed * senstivity); }

void AICarScript::Respawn() {
  const float speed = rigid ? rigid->velocity().Magnitude() : 0;
  if (!(speed < kStuckSpeed) || PathScripts::isreadytospawn) return;
  if (!(reverCounter >= kStuckFor || deadlockcounter >= kStuckFor)) return;
  respawnCounter += engine::Time::fixedDeltaTime();
  if (respawnCounter < respawnWait || path.empty()) return;
  const int count = static_cast<int>(path.size());
  PutBackOn(currentPathObj > 0 && currentPathObj <= count ? currentPathObj - 1 : count - 1);
  Invoke([this] { spawnCar(); }, kPutBackLock, "spawnCar");
}

void AICarScript::PutBackOn(int index) {
  if (index < 0 || index >= static_cast<int>(path.size())) return;
  if (Transform* waypoint = path[index].get()) {
    transform().SetPosition(waypoint->position());
    transform().SetLocalRotation(
        Quat::Euler(transform().localEulerAngles().x, waypoint->localEulerAngles().y, 0));
  }
  respawnCounter = 0;
  reverCounter = 0;
  deadlockcounter = 0;
  reversing = false;
  PathScripts::isreadytospawn = true;
}

void AICarScript::spawnCar() { PathScripts::isreadytospawn = false; }

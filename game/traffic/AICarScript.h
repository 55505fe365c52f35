// A traffic car: drives its closed loop of waypoints with wheel physics, slows in braking zones and for
// what is ahead, steers around what its rays find, backs up when stuck and is put back on its loop.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

namespace engine {
class MeshRenderer;
class Rigidbody;
class Transform;
class WheelCollider;
struct RaycastHit;
template <typename T>
class TypeBuilder;
}  // namespace engine
class SensorSR;

class AICarScript : public engine::Component {
 public:
  engine::Vec3 centerOfMass;
  std::vector<engine::Ref<engine::Transform>> path;
  engine::Ref<engine::Transform> pathGroup;
  float maxSteer = 15;
  engine::Ref<engine::WheelCollider> wheelFL, wheelFR, wheelRL, wheelRR;
  int currentPathObj = 0;
  float distFromPath = 20;
  float maxTorque = 50;
  float currentSpeed = 0;
  float topSpeed = 150;
  float decellarationSpeed = 10;
  bool inSector = false;
  bool isBreaking = false;
  float sensorLength = 5;
  float frontSensorStartPoint = 5;
  float frontSensorSideDist = 5;
  float frontSensorsAngle = 30;
  float sidewaySensorLength = 5;
  int flag = 0;
  float avoidSpeed = 10;
  bool reversing = false;
  float reverCounter = 0;
  float deadlockcounter = 0;
  float waitToReverse = 2;
  float reverFor = 1.5f;
  float respawnWait = 5;
  float respawnCounter = 0;
  engine::Ref<engine::Rigidbody> rigid;
  bool isBreakFront = false;
  bool isfrontSTRTsensor = false, isfrontstRTANsensor = false, isfrontSTLtsensor = false,
       isfrontstLFANsensor = false, isLestside = false, isrightside = false, isFrontMidSensor = false;
  bool isFastCar = false;
  engine::Ref<engine::MeshRenderer> AICarMeshRender;
  int layerMask = 1 << 12;
  // The "BRSensor" trigger, which registers itself at its start; none in a car without one.
  engine::Ref<SensorSR> brakingTrigger;

  static void Reflect(engine::TypeBuilder<AICarScript>& t);

  void Start() override;
  void FixedUpdate() override;

  void GetPath();
  void GetSteer();
  void Move();
  void Sensors();
  void AvoidSteer(float senstivity);
  void Respawn();
  void spawnCar();

  // The traffic car a part belongs to: the nearest object up from the part's own that holds the driver (the
  // cars of a scene share a container, so the scene root is not the car); null for a part of no car.
  static AICarScript* Of(const engine::Component& part);
  // km/h of a wheel, to the nearest whole number (halves to the even neighbour).
  static float WheelSpeed(float radius, float rpm);
  // Puts the car on waypoint `index` facing along it, and clears what kept it stuck; both put-backs end here.
  void PutBackOn(int index);
  // The body speed under which the car counts as crawling towards a put-back: 10 units a second, or half its
  // top speed when that is lower, so that a slow car cruising freely clears its count (the city's cars
  // cruise at about 9.5).
  float CrawlSpeed() const;
  // The sum of the avoidance rays of the last sensor pass (before reversing flipped it).
  float lastAvoid() const { return lastAvoid_; }

 private:
  // The nearest hit along the ray on the layers of layerMask, leaving out this car's own colliders; the
  // gate holds what lies round all of this step's rays.
  bool Cast(const engine::Physics::RayGate& gate, const engine::Physics::RayGate::Ray& ray,
            engine::RaycastHit& hit) const;
  void SetRearBrakes(float torque);
  void SetRearMotor(float torque);
  void SetSteer(float degrees);
  float lastAvoid_ = 0;
  bool started_ = false;
  engine::Physics::RayGate sensorGate_;  // kept from pass to pass for its buffers
};

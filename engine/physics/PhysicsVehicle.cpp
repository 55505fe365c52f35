#include "engine/physics/PhysicsInternal.h"

#include "engine/core/Time.h"
#include "engine/physics/WheelCollider.h"

namespace engine::physics_detail {

namespace {

// Travels from here up are simulated as written; shorter ones are nearly rigid wheels.
constexpr float kShortTravel = 0.1f;
// A nearly rigid wheel still needs some spring length for the raycast vehicle to push on.
constexpr float kMinRestLength = 0.05f;
// How far the car's share of weight may press a short-travel wheel in.
constexpr float kShortSag = 0.01f;

}  // namespace

// A travel near zero leaves the spring no length to carry the car, so it would sink onto its hull.
// Give it a few centimetres of internal travel above the written connection point, and make the spring
// stiff enough (and damped near critically) that the wheel stays about where it was written.
void World::Impl::StiffenShortWheel(Vec3& connection, float& rest, float& stiffness, float& damping,
                                    size_t wheelCount) const {
  float extra = std::max(kMinRestLength - rest, 0.0f);
  connection.y += extra;  // the chassis' up axis
  rest += extra;
  float n = static_cast<float>(std::max<size_t>(wheelCount, 1));
  float g = gravity.Magnitude();
  float wanted = g / (n * kShortSag);  // per unit of chassis mass, as the vehicle takes it
  // The spring force is applied once per step: keep the chassis' bounce well within the step.
  float dt = std::max(Time::fixedDeltaTime(), 1e-4f);
  float stable = (0.8f / dt) * (0.8f / dt) / n;
  stiffness = std::max(stiffness, std::min(wanted, stable));
  float critical = 2 * 0.7f * std::sqrt(n * stiffness) / n;
  damping = std::max(damping, std::min(critical, 1.0f / (n * dt)));
}

void World::Impl::SyncVehicle(BodyEntry& b) {
  if (b.wheels.empty() || b.settings.isKinematic) {
    RemoveVehicle(b);
    return;
  }
  if (!b.vehicle || b.vehicleWheels != b.wheels) {
    RemoveVehicle(b);
    b.raycaster = std::make_unique<WheelRaycaster>(*world, ignore, b);
    btRaycastVehicle::btVehicleTuning tuning;
    b.vehicle = std::make_unique<btRaycastVehicle>(tuning, b.body.get(), b.raycaster.get());
    b.vehicle->setCoordinateSystem(0, 1, 2);
    for (size_t i = 0; i < b.wheels.size(); ++i)
      b.vehicle->addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.1f, 0.5f, tuning, false);
    b.vehicleWheels = b.wheels;
    b.body->setActivationState(DISABLE_DEACTIVATION);
  }
  float chassisMass = std::max(b.settings.mass, 1e-4f);
  for (size_t i = 0; i < b.wheels.size(); ++i) {
    auto* w = static_cast<WheelCollider*>(b.wheels[i]->c);
    btWheelInfo& info = b.vehicle->getWheelInfo(static_cast<int>(i));
    const Pose& p = b.wheels[i]->rel;
    Vec3 connection = p.pos + p.rot * Vec3::Scale(p.scale, w->center) - b.comOffset;
    float travel = std::max(w->suspensionDistance, 0.0f);
    float rest = std::max(travel * (1 - Clamp01(w->suspensionSpring.targetPosition)), 0.001f);
    float stiffness = std::max(w->suspensionSpring.spring, 0.0f) / chassisMass;
    float damping = std::max(w->suspensionSpring.damper, 0.0f) / chassisMass;
    if (travel < kShortTravel) StiffenShortWheel(connection, rest, stiffness, damping, b.wheels.size());
    info.m_chassisConnectionPointCS = Bt(connection);
    info.m_suspensionRestLength1 = rest;
    info.m_maxSuspensionTravelCm = rest * 100;
    info.m_wheelsRadius = std::max(w->radius, 0.01f);
    info.m_suspensionStiffness = stiffness;
    info.m_wheelsDampingCompression = damping;
    info.m_wheelsDampingRelaxation = info.m_wheelsDampingCompression;
    info.m_maxSuspensionForce = 1e9f;
    info.m_frictionSlip = 1.2f * std::max(0.0f, (w->forwardStiffness + w->sidewaysStiffness) * 0.5f);
    info.m_rollInfluence = 0.1f;
    info.m_engineForce = w->motorTorque / info.m_wheelsRadius;
    info.m_brake = std::max(w->brakeTorque, 0.0f) / info.m_wheelsRadius * 0.02f;
    info.m_steering = w->steerAngle * kDeg2Rad;
  }
}

void World::Impl::ReadVehicle(BodyEntry& b, float dt) {
  if (!b.vehicle) {
    for (ColliderEntry* e : b.wheels) {
      auto* w = static_cast<WheelCollider*>(e->c);
      w->grounded_ = false;
      w->rpm_ = 0;
    }
    return;
  }
  size_t n = b.wheels.size();
  Quat bodyRot = b.rb->transform().rotation();
  for (size_t i = 0; i < n; ++i) {
    auto* w = static_cast<WheelCollider*>(b.wheels[i]->c);
    btWheelInfo& info = b.vehicle->getWheelInfo(static_cast<int>(i));
    // Where the wheel sits on the moved chassis: its connection point pushed out along the suspension,
    // worked out as the vehicle places its wheels (only the origin: the pose's rotation is the body's).
    const btTransform& chassis = b.body->getCenterOfMassTransform();
    const btVector3 hardPoint = chassis(info.m_chassisConnectionPointCS);
    const btVector3 direction = chassis.getBasis() * info.m_wheelDirectionCS;
    const btVector3 origin = hardPoint + direction * info.m_raycastInfo.m_suspensionLength;
    w->grounded_ = info.m_raycastInfo.m_isInContact;
    float omega = static_cast<float>(info.m_deltaRotation) / dt;
    w->rpm_ = omega * 60.0f / (2 * kPi);
    w->spinDegrees_ = std::fmod(w->spinDegrees_ + omega * dt * kRad2Deg, 360.0f);
    w->hasPose_ = true;
    w->posePosition_ = ToVec(origin);
    // The rotations are left to whoever asks for the pose or the hit (see WheelCollider::SteerRotation).
    w->bodyRotation_ = bodyRot;
    w->stepSteerAngle_ = w->steerAngle;
    WheelHit hit;
    if (w->grounded_) {
      hit.point = ToVec(info.m_raycastInfo.m_contactPointWS);
      hit.normal = ToVec(info.m_raycastInfo.m_contactNormalWS);
      size_t idx = b.raycaster->hits.size() >= n ? b.raycaster->hits.size() - n + i : b.raycaster->hits.size();
      hit.collider = idx < b.raycaster->hits.size() && b.raycaster->hits[idx] ? b.raycaster->hits[idx]->c : nullptr;
      hit.force = static_cast<float>(info.m_wheelsSuspensionForce);
      w->contactVelocity_ =
          ToVec(b.body->getVelocityInLocalPoint(info.m_raycastInfo.m_contactPointWS - b.body->getCenterOfMassPosition()));
      hit.forwardSlip = 1.0f - static_cast<float>(info.m_skidInfo);
    }
    w->hit_ = hit;
  }
}

bool WheelRaycaster::Wanted(const btCollisionObject* o) const {
  const Tag* t = TagOf(o);
  if (!t || IsTrigger(t)) return false;
  if (t->kind == Kind::Body && (t->body == &self_ || t->body->noParts)) return false;
  int l0 = self_.layer & 31, l1 = LayerOf(t) & 31;
  return !(ignore_[l0] & (1u << l1));
}

void WheelRaycaster::Keep(const btCollisionObject* o) {
  // Only what a wheel ray could hit is kept. Each keeps its bounds where it stands now (the broadphase's
  // may lag a step behind a moving body), padded well past rounding, so a ray that misses them surely
  // misses the object: the exact test of it would find nothing.
  if (!Wanted(o)) return;
  const btCollisionShape* shape = o->getCollisionShape();
  Near n;
  n.o = o;
  n.box = TagOf(o)->kind == Kind::Static && shape->getShapeType() == BOX_SHAPE_PROXYTYPE;
  shape->getAabb(o->getWorldTransform(), n.lo, n.hi);
  btVector3 far = n.lo.absolute();
  far.setMax(n.hi.absolute());
  btScalar pad = btScalar(0.05) + btScalar(1e-5) * far[far.maxAxis()];
  n.lo -= btVector3(pad, pad, pad);
  n.hi += btVector3(pad, pad, pad);
  if (!n.box && shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) KeepBoxes(n, pad);
  near_.push_back(n);
}

void WheelRaycaster::Gate(Broadphase& broadphase, const btVector3& boxMin, const btVector3& boxMax) {
  // What the broadphase's own box query meets, in its order: the tree of objects moved lately walked
  // now, then the fixed tree's leaves in the box, kept from step to step.
  constexpr btScalar kWheelRoom = 2;  // a car moves well under a metre a step
  near_.clear();
  boxes_.clear();
  const btDbvtVolume box = btDbvtVolume::FromMM(boxMin, boxMax);
  ForEachLeafIn(broadphase.m_sets[0].m_root, box, [this](const btDbvtNode* leaf) {
    Keep(static_cast<const btCollisionObject*>(static_cast<const btDbvtProxy*>(leaf->data)->m_clientObject));
  });
  firstResting_ = near_.size();
  restingWalked_ = false;
  RestingIn(broadphase, box, kWheelRoom, resting_, [&](const btDbvtProxy* p) {
    Keep(static_cast<const btCollisionObject*>(p->m_clientObject));
  });
  // Leaves kept in another order than the walk's: put them in its order unless they are all static boxes,
  // of which castRay settles the order only where two tie.
  auto resting = near_.begin() + static_cast<std::ptrdiff_t>(firstResting_);
  if (near_.end() - resting > 1 && !std::all_of(resting, near_.end(), [](const Near& n) { return n.box; })) {
    std::vector<Near> sorted(resting, near_.end());
    std::sort(sorted.begin(), sorted.end(), [](const Near& a, const Near& b) {
      return WalkedBefore(static_cast<const btDbvtProxy*>(a.o->getBroadphaseHandle())->leaf,
                          static_cast<const btDbvtProxy*>(b.o->getBroadphaseHandle())->leaf);
    });
    std::copy(sorted.begin(), sorted.end(), resting);
    restingWalked_ = true;
  }
  boxMin_ = boxMin;
  boxMax_ = boxMax;
  gated_ = true;
}

void WheelRaycaster::KeepBoxes(Near& n, btScalar pad) {
  // Few children, all boxes (a car's body): Bullet's exact test of each is a convex cast, far dearer
  // than looking whether the ray comes near it at all.
  constexpr int kMostBoxes = 8;
  auto* compound = static_cast<const btCompoundShape*>(n.o->getCollisionShape());
  int count = compound->getNumChildShapes();
  if (count == 0 || count > kMostBoxes) return;
  for (int i = 0; i < count; ++i)
    if (compound->getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return;
  n.firstBox = static_cast<int>(boxes_.size());
  n.boxes = count;
  const btTransform& x = n.o->getWorldTransform();
  for (int i = 0; i < count; ++i) {
    auto* box = static_cast<const btBoxShape*>(compound->getChildShape(i));
    PaddedBox b;
    b.frame = x * compound->getChildTransform(i);
    b.half = box->getHalfExtentsWithMargin() + btVector3(pad, pad, pad);
    boxes_.push_back(b);
  }
}

bool WheelRaycaster::PassesBy(const PaddedBox& box, const btVector3& from, const btVector3& to) {
  const double hi[3] = {box.half.x(), box.half.y(), box.half.z()}, lo[3] = {-hi[0], -hi[1], -hi[2]};
  return !SegmentMeetsBox(box.frame.invXform(from), box.frame.invXform(to), lo, hi);
}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  struct Closest : btCollisionWorld::RayResultCallback {
    const WheelRaycaster* caster;
    const btCollisionObject* hitObject = nullptr;
    btVector3 normal;
    btVector3 from, to;
    // Static boxes are solved here instead of by Bullet; the closest of them.
    mutable const btCollisionObject* boxObject = nullptr;
    mutable double boxFraction = 2;
    mutable btVector3 boxNormal;
    void TestBox(const btCollisionObject* o) const {
      double f;
      btVector3 n;
      if (RayBox(*static_cast<const btBoxShape*>(o->getCollisionShape()), o->getWorldTransform(), from, to, f, n) &&
          f < boxFraction) {
        boxFraction = f;
        boxNormal = n;
        boxObject = o;
      }
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (!caster->Wanted(o)) return false;
      if (TagOf(o)->kind == Kind::Static && o->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        TestBox(o);
        return false;
      }
      return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      hitObject = r.m_collisionObject;
      normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
  } cb;
  cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  cb.caster = this;
  cb.from = from;
  cb.to = to;
  auto inside = [this](const btVector3& p) {
    return p.x() >= boxMin_.x() && p.y() >= boxMin_.y() && p.z() >= boxMin_.z() && p.x() <= boxMax_.x() &&
           p.y() <= boxMax_.y() && p.z() <= boxMax_.z();
  };
  if (gated_ && inside(from) && inside(to)) {
    // What the world's ray test does with each object its broadphase walk meets; one the ray passes
    // by gives no hit, so testing everything in the box gives the same nearest hit.
    btTransform fromX, toX;
    fromX.setIdentity();
    fromX.setOrigin(from);
    toX.setIdentity();
    toX.setOrigin(to);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    // Static boxes out of the walk's order: the nearest, and of two at one fraction the one it meets first,
    // as the box test in order keeps them.
    const btCollisionObject* restObject = nullptr;
    double restFraction = 2;
    btVector3 restNormal;
    auto leafOf = [](const btCollisionObject* o) { return static_cast<const btDbvtProxy*>(o->getBroadphaseHandle())->leaf; };
    for (size_t i = 0; i < near_.size(); ++i) {
      const Near& n = near_[i];
      if (cb.m_closestHitFraction == btScalar(0)) break;
      if (hi.x() < n.lo.x() || hi.y() < n.lo.y() || hi.z() < n.lo.z() || lo.x() > n.hi.x() || lo.y() > n.hi.y() ||
          lo.z() > n.hi.z())
        continue;
      if (n.box && i >= firstResting_ && !restingWalked_) {
        double f;
        btVector3 normal;
        if (RayBox(*static_cast<const btBoxShape*>(n.o->getCollisionShape()), n.o->getWorldTransform(), from, to, f,
                   normal) &&
            (f < restFraction || (f == restFraction && WalkedBefore(leafOf(n.o), leafOf(restObject))))) {
          restFraction = f;
          restNormal = normal;
          restObject = n.o;
        }
        continue;
      }
      if (n.box) {
        cb.TestBox(n.o);
        continue;
      }
      if (n.boxes > 0 && std::all_of(boxes_.begin() + n.firstBox, boxes_.begin() + n.firstBox + n.boxes,
                                     [&](const PaddedBox& b) { return PassesBy(b, from, to); }))
        continue;
      btCollisionWorld::rayTestSingle(fromX, toX, const_cast<btCollisionObject*>(n.o), n.o->getCollisionShape(),
                                      n.o->getWorldTransform(), cb);
    }
    // After every box met before them.
    if (restObject && restFraction < cb.boxFraction) {
      cb.boxFraction = restFraction;
      cb.boxNormal = restNormal;
      cb.boxObject = restObject;
    }
  } else {
    world_.rayTest(from, to, cb);
  }
  if (cb.boxObject && (!cb.hitObject || cb.boxFraction <= cb.m_closestHitFraction)) {
    cb.hitObject = cb.boxObject;
    cb.m_closestHitFraction = static_cast<btScalar>(cb.boxFraction);
    cb.normal = cb.boxNormal;
  }
  if (!cb.hitObject) {
    hits.push_back(nullptr);
    return nullptr;
  }
  result.m_hitPointInWorld = from.lerp(to, cb.m_closestHitFraction);
  result.m_hitNormalInWorld = cb.normal.normalized();
  result.m_distFraction = cb.m_closestHitFraction;
  const Tag* t = TagOf(cb.hitObject);
  hits.push_back(t->kind == Kind::Body ? (t->body->shapeParts.empty() ? nullptr : t->body->shapeParts[0]) : t->col);
  return const_cast<btCollisionObject*>(cb.hitObject);
}

}  // namespace engine::physics_detail

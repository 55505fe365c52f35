// Internal to the physics module: the world's bookkeeping of bodies and colliders and their
// simulation counterparts. The only header that includes Bullet; never included outside engine/physics.
#pragma once

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics_detail {

inline btVector3 Bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion Bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 ToVec(const btVector3& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline Quat ToQuat(const btQuaternion& q) {
  return Quat{static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
              static_cast<float>(q.w())}
      .Normalized();
}
inline Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

struct Pose {
  Vec3 pos;
  Quat rot;
  Vec3 scale{1, 1, 1};
  bool operator==(const Pose&) const = default;
};

// Pose of `from` relative to `to` (an ancestor, or null for the world) from local values only, so
// it stays bit-identical while only the ancestor moves.
inline Pose ChainPose(const Transform& from, const Transform* to) {
  Pose p;
  for (const Transform* t = &from; t && t != to; t = t->parent()) {
    p.pos = t->localRotation() * Vec3::Scale(t->localScale(), p.pos) + t->localPosition();
    p.rot = t->localRotation() * p.rot;
    p.scale = Vec3::Scale(t->localScale(), p.scale);
  }
  return p;
}

// ChainPose of `from` relative to `to`, worked out again only when an object of the chain was changed
// or the chain itself differs: each object's version moves on with every change to its local pose or
// parent. Kept for chains of up to kDepth objects; longer ones are worked out every time.
struct ChainCache {
  static constexpr int kDepth = 4;
  const Transform* objects[kDepth] = {};
  unsigned versions[kDepth] = {};
  const Transform* to = nullptr;
  int depth = -1;  // -1: nothing kept
  Pose pose;

  const Pose& Get(const Transform& from, const Transform* upTo) {
    // Only the live chain is followed; the objects kept are compared, never read.
    int n = 0;
    bool same = depth >= 0 && to == upTo;
    const Transform* t = &from;
    for (; same && t && t != upTo; t = t->parent(), ++n)
      same = n < depth && objects[n] == t && versions[n] == t->version();
    if (same && n == depth) return pose;
    pose = ChainPose(from, upTo);
    depth = -1;
    n = 0;
    for (t = &from; t && t != upTo; t = t->parent(), ++n) {
      if (n == kDepth) return pose;
      objects[n] = t;
      versions[n] = t->version();
    }
    to = upTo;
    depth = n;
    return pose;
  }
};

// Changes whenever the local pose of the object or of one of its ancestors changes, or the chain.
inline uint64_t PoseKey(const Transform& t) {
  uint64_t k = 0;
  for (const Transform* p = &t; p; p = p->parent())
    k = k * 1000003u + p->version() + (reinterpret_cast<uintptr_t>(p) >> 4);
  return k;
}

// Ray from `from` to `to` against a box placed at `x`, solved in the box's frame in double
// precision: Bullet's general convex cast loses the faces of a box a few kilometres wide far from
// its centre. On a hit, `fraction` is along the ray (0 when it starts inside) and `normal` is in
// world space.
bool RayBox(const btBoxShape& box, const btTransform& x, const btVector3& from, const btVector3& to, double& fraction,
            btVector3& normal);

// Whether the segment from `from` to `to` meets the box from `lo` to `hi`, all in one frame, worked in
// double: the quick reject before an exact test, against a box padded well past what that test rounds by.
bool SegmentMeetsBox(const btVector3& from, const btVector3& to, const double lo[3], const double hi[3]);

// Calls `leaf(node)` for every leaf of the tree below `root` whose box meets `box`, in the order of Bullet's
// own walk of it (btDbvt::collideTV: a node's second child before its first); a node's children are
// fetched from memory while the walk goes on.
template <typename Leaf>
void ForEachLeafIn(const btDbvtNode* root, const btDbvtVolume& box, Leaf&& leaf) {
  if (!root || !Intersect(root->volume, box)) return;
  thread_local std::vector<const btDbvtNode*> stack;
  stack.clear();
  stack.push_back(root);
  while (!stack.empty()) {
    const btDbvtNode* n = stack.back();
    stack.pop_back();
    if (n->isleaf()) {
      leaf(n);
      continue;
    }
    for (const btDbvtNode* child : n->childs) {
      if (!Intersect(child->volume, box)) continue;
      if (child->isinternal()) {
        __builtin_prefetch(child->childs[0]);
        __builtin_prefetch(child->childs[1]);
      }
      stack.push_back(child);
    }
  }
}

// Bullet's broadphase keeps two trees: objects moved lately, and the rest ("fixed"), to which an object
// passes after two steps without a move. This one also counts every change to what the fixed tree holds
// (a leaf coming, going, or leaving for the other tree), with the box of the leaf, so that a look-up
// kept from before can tell whether a change came near it.
struct Broadphase : btDbvtBroadphase {
  // The boxes of the changes since the `firstChange`-th; older ones are let go.
  std::vector<btDbvtVolume> changes;
  uint64_t firstChange = 0;
  // Tells this broadphase from any other before or after it, so that nothing kept from another is read.
  const uint64_t id = NextId();
  uint64_t changeCount() const { return firstChange + changes.size(); }
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;

 private:
  static uint64_t NextId();
  void Changed(const btDbvtVolume& box);
};

// Calls `take(proxy)` for every leaf of the fixed tree whose box meets `box`: what a walk of that tree
// would find, in another order. Through `kept`, which holds the leaves met by a room `margin` larger and is
// made again only when the box leaves the room or the fixed tree changed within it.
void KeepResting(Broadphase& broadphase, const btDbvtVolume& box, btScalar margin,
                 engine::Physics::RayGate::Resting& kept);
template <typename Take>
void RestingIn(Broadphase& broadphase, const btDbvtVolume& box, btScalar margin,
               engine::Physics::RayGate::Resting& kept, Take&& take) {
  static_assert(sizeof(btScalar) == sizeof(float), "the kept boxes are floats");
  KeepResting(broadphase, box, margin, kept);
  for (const auto& l : kept.leaves)
    if (Intersect(btDbvtVolume::FromMM(Bt(l.min), Bt(l.max)), box))
      take(static_cast<const btDbvtProxy*>(l.proxy));
}

// Whether a walk of a tree (btDbvt::collideTV: a node's second child before its first) meets leaf `a` before `b`.
bool WalkedBefore(const btDbvtNode* a, const btDbvtNode* b);

// Riders: the triggers of one layer that ride on a body, as the children of one compound object.
enum class Kind : int { Body = 1, Static = 2, Trigger = 3, Riders = 4 };

struct ShapeKey {
  int kind = 0;
  Vec3 center, dims, scale;
  float radius = 0, height = 0;
  int direction = 0, resolution = 0;
  bool operator==(const ShapeKey&) const = default;
};

struct BodyEntry;

struct ColliderEntry {
  Collider* c = nullptr;
  Ref<Collider> ref;
  uint64_t serial = 0;
  bool wheel = false;
  int kind = 0;  // ShapeKey::kind, fixed by the component type
  BodyEntry* body = nullptr;
  const Transform* tr = nullptr;
  ColliderEntry* nextOnTransform = nullptr;  // the other colliders of the same object
  bool dead = false;          // removed; freed at the next compaction
  bool attachQueued = false;  // which body holds it is to be looked up again
  bool staticQueued = false;  // its own simulation object is to be brought up to date
  bool trigger = false;
  int layer = 0;
  // Own simulation object: static colliders and triggers.
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> obj;
  bool inWorld = false;
  ShapeKey key;
  std::vector<float> heights;     // as given to the shape (clamped)
  std::vector<float> rawHeights;  // as the component had them, to notice edits
  uint64_t poseKey = ~0ull;
  Pose rel;            // relative to the body object (parts, triggers and wheels of a body)
  ChainCache chain;    // the pose relative to the body object before the body's scale
  btTransform offset;  // shape frame relative to the collider's object or body frame
  bool reportedBad = false;
};

class WheelRaycaster;

// The triggers of one layer on a body: one simulation object that moves with it, a child shape each, so
// that the broadphase moves one object for all of them.
struct RiderGroup {
  int layer = 0;
  std::vector<ColliderEntry*> members;  // in child order
  std::vector<ShapeKey> keys;
  std::vector<Pose> poses;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionObject> obj;
  bool inWorld = false;
  Vec3 com;  // the body's centre-of-mass offset the children were placed by
  std::vector<ColliderEntry*> inputs;  // every trigger of the layer, built or not, to notice changes
  // Scratch of the sync.
  int seen = 0;
  std::vector<ColliderEntry*> nextInputs;
  std::vector<ShapeKey> nextKeys;
  std::vector<Pose> nextPoses;
};

struct BodyEntry {
  Rigidbody* rb = nullptr;
  uint64_t serial = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<std::unique_ptr<btCollisionShape>> childShapes;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderEntry*> members;  // every collider it holds, in registration order
  std::vector<ColliderEntry*> parts, triggers, wheels;
  std::vector<ColliderEntry*> shapeParts;  // the parts with a shape, in compound child order
  struct Settings {
    float mass = 0, drag = 0, angularDrag = 0;
    bool useGravity = true, isKinematic = false;
    Vec3 com;
    int constraints = 0;
    Vec3 scale;
    bool operator==(const Settings&) const = default;
  } settings;
  std::vector<ShapeKey> partKeys;
  std::vector<Pose> partPoses;
  std::vector<ColliderEntry*> oldParts;  // scratch of the sync
  std::vector<ShapeKey> newKeys;
  std::vector<Pose> newPoses;
  bool dirty = true;
  bool noParts = true;
  int layer = 0;
  uint64_t poseKey = ~0ull;
  Vec3 comOffset;
  std::unique_ptr<WheelRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  std::vector<ColliderEntry*> vehicleWheels;
  Vec3 preVelocity;
  bool kinematicTarget = false;
  std::vector<std::unique_ptr<RiderGroup>> riders;
};

struct Tag {
  Kind kind;
  BodyEntry* body;      // the body (Body), or the body a trigger follows (may be null)
  ColliderEntry* col;   // Static and Trigger
  RiderGroup* riders = nullptr;  // Riders
};

inline bool IsTrigger(const Tag* t) { return t->kind == Kind::Trigger || t->kind == Kind::Riders; }

// The trigger behind child `index` of a Riders object.
inline ColliderEntry* RiderOf(const Tag* t, int index) {
  const auto& m = t->riders->members;
  if (m.empty()) return nullptr;
  return m[index >= 0 && index < static_cast<int>(m.size()) ? index : 0];
}

inline Tag* TagOf(const btCollisionObject* o) { return o ? static_cast<Tag*>(o->getUserPointer()) : nullptr; }

inline int LayerOf(const Tag* t) {
  return t->kind == Kind::Body ? t->body->layer : t->kind == Kind::Riders ? t->riders->layer : t->col->layer;
}

// Casts the wheel rays past the car itself, triggers and ignored layers; remembers what each hit.
class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(btCollisionWorld& world, const uint32_t* ignore, BodyEntry& self)
      : world_(world), ignore_(ignore), self_(self) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;
  // Looks up once what lies in the box round the car's wheel rays of this step; each ray inside it
  // then tests only that. Cleared by Ungate, after the vehicle's update.
  void Gate(Broadphase& broadphase, const btVector3& boxMin, const btVector3& boxMax);
  void Ungate() { gated_ = false; }
  std::vector<ColliderEntry*> hits;

 private:
  // What a ray may hit past the car itself, triggers and ignored layers: the same for every ray.
  bool Wanted(const btCollisionObject* o) const;
  // A gated object, in the broadphase's order, with room-padded bounds at its current place.
  struct Near {
    const btCollisionObject* o;
    btVector3 lo, hi;
    bool box;  // a static box, solved by RayBox
    // A compound of boxes only: its children's boxes in the world, padded, [firstBox, firstBox + boxes)
    // of boxes_. A ray that passes by them all surely passes by the object.
    int firstBox = 0, boxes = 0;
  };
  struct PaddedBox {
    btTransform frame;  // the box's centre and axes in the world
    btVector3 half;     // half extents with the shape's margin and the padding
  };
  void Keep(const btCollisionObject* o);
  void KeepBoxes(Near& n, btScalar pad);
  static bool PassesBy(const PaddedBox& box, const btVector3& from, const btVector3& to);
  btCollisionWorld& world_;
  const uint32_t* ignore_;
  BodyEntry& self_;
  bool gated_ = false;
  btVector3 boxMin_, boxMax_;
  std::vector<Near> near_;
  std::vector<PaddedBox> boxes_;
  // near_ from here on is of the fixed tree. Unless `restingWalked_`, those are in the order they were
  // kept in rather than the order a walk meets them, and all static boxes: only a tie between two of
  // them shows the order, and WalkedBefore settles it.
  size_t firstResting_ = 0;
  bool restingWalked_ = true;
  engine::Physics::RayGate::Resting resting_;
};

// Touching or not (distance <= 0, as Bullet's contact points for the pair would have it) for boxes,
// spheres and capsules; Unknown for a pair of shapes without a test here (a capsule and a box,
// height fields, meshes).
enum class Overlap { No, Yes, Unknown };
bool BoxesOverlap(const btVector3& halfA, const btTransform& xa, const btVector3& halfB, const btTransform& xb);
bool SphereBoxOverlap(double radius, const btVector3& centre, const btBoxShape& box, const btTransform& x);
Overlap ShapesOverlap(const btCollisionShape& a, const btTransform& xa, const btCollisionShape& b, const btTransform& xb);

// Stands in for Bullet's algorithm on a broadphase pair with a trigger side: which children of the two
// objects touch, found by the tests above with no contact manifolds. Bullet keeps it with the pair and
// runs it when the pair needs collision; a pair that is not run keeps what it found last, as a manifold
// would keep its points.
class TriggerPair : public btCollisionAlgorithm {
 public:
  // Whether every pair of shapes the two objects can bring together has a test here.
  static bool Takes(const btCollisionObject& o0, const btCollisionObject& o1);
  TriggerPair(const btCollisionAlgorithmConstructionInfo& ci, std::vector<TriggerPair*>& live);
  ~TriggerPair() override;
  void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                        const btDispatcherInfo& info, btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray&) override {}

  const btCollisionObject* obj0 = nullptr;
  const btCollisionObject* obj1 = nullptr;
  struct Indices {
    int i0, i1;  // child indices, -1 for an object of one shape
  };
  std::vector<Indices> touching;

 private:
  struct Leaf {
    const btCollisionShape* shape;
    btTransform x;
    int index;
    btVector3 lo, hi;  // bounds, as Bullet has them
  };
  // The shapes of one side placed in the world, with their bounds; of a compound, only the children
  // that may reach the other side.
  static void Leaves(const btCollisionObjectWrapper& w, const btCollisionObjectWrapper& other, std::vector<Leaf>& out);
  std::vector<TriggerPair*>& live_;
  size_t slot_;
};

struct PairKey {
  uint64_t a, b;
  auto operator<=>(const PairKey&) const = default;
};

struct PairInfo {
  ColliderEntry* a;
  ColliderEntry* b;
  std::vector<ContactPoint> points;  // from a's side
};

struct World::Impl {
  btDefaultCollisionConfiguration config;
  // Trigger pairs go to TriggerPair (where it has the tests); every other pair to Bullet's algorithms.
  struct Dispatcher : btCollisionDispatcher {
    explicit Dispatcher(btCollisionConfiguration* c, Impl* owner) : btCollisionDispatcher(c), w(owner) {
      setNearCallback(&Near);
    }
    static void Near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);
    Impl* w;
  } dispatcher{&config, this};
  std::vector<TriggerPair*> triggerAlgorithms;  // every live one, in no order
  Broadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // Riders get their bounds wherever they are placed (PlaceRiders, the only place that moves them), so
  // the step's pass over the bounds of active objects leaves them out rather than work them out again.
  struct DynamicsWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override;
  };
  std::unique_ptr<btDiscreteDynamicsWorld> world;

  struct Filter : btOverlapFilterCallback {
    Impl* w = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      return w->Collides(static_cast<btCollisionObject*>(p0->m_clientObject),
                         static_cast<btCollisionObject*>(p1->m_clientObject));
    }
  } filter;

  Vec3 gravity{0, -9.81f, 0};
  uint32_t ignore[32] = {};
  bool readdAll = false;
  uint64_t generation = 1;  // moves on with each step and each collider or body coming or going
  bool structureDirty = true;  // colliders or bodies came or went since the last sync
  uint64_t nextSerial = 1;
  std::vector<std::unique_ptr<BodyEntry>> bodies;
  std::vector<std::unique_ptr<ColliderEntry>> colliders;  // registration order; dead ones until compaction
  size_t deadColliders = 0;
  // Only what changed is synced: colliders whose body is to be looked up, static colliders and
  // free triggers to bring up to date, and the colliders of each object for the transform walk.
  std::vector<ColliderEntry*> attachQueue, staticQueue;
  std::unordered_map<const Transform*, ColliderEntry*> onTransform;
  // The objects of colliders without a body and all their ancestors (stale entries only cost a walk);
  // made again after colliders come, fall off a body or objects change parent.
  std::unordered_set<const Transform*> staticAbove;
  bool staticAboveDirty = true;
  std::unordered_map<const Rigidbody*, BodyEntry*> bodyOf;
  std::unordered_map<const Collider*, ColliderEntry*> colliderOf;
  // The pairs touching after the last step, by key; and the step's touches, scratch of Report.
  struct Touching {
    PairKey key;
    ColliderEntry* a;
    ColliderEntry* b;
  };
  struct Touch {
    PairKey key;
    ColliderEntry* a;
    ColliderEntry* b;
    ContactPoint point;  // contacts only
  };
  std::vector<Touching> triggerPairs, contactPairs;
  std::vector<Touch> touches[2];
  std::vector<Touching> nextPairs[2];
  std::unordered_map<const btCollisionObject*, std::unique_ptr<Tag>> tags;

  Impl();

  ~Impl();

  Tag* SetTag(btCollisionObject* o, Kind k, BodyEntry* b, ColliderEntry* c);

  bool Collides(const btCollisionObject* o0, const btCollisionObject* o1) const;

  // Builds the collider's shape scaled by `scale`; the offset places it in the collider's frame.
  bool BuildShape(ColliderEntry& e, Vec3 scale, std::unique_ptr<btCollisionShape>& out, btTransform& offset);

  static int KindOf(const Collider* c);

  // Runs for every part of every body on every step: no casts that search the hierarchy.
  static ShapeKey KeyOf(const ColliderEntry& e, Vec3 scale);

  void AddObject(ColliderEntry& e);
  void RemoveObject(ColliderEntry& e);
  void DropObject(ColliderEntry& e);

  void RemoveVehicle(BodyEntry& b);
  void RemoveBody(BodyEntry& b);

  btTransform BodyFrame(const BodyEntry& b) const;

  void RebuildBody(BodyEntry& b);

  void ApplyGravity(BodyEntry& b);

  void ApplySettings(BodyEntry& b);

  void SyncVehicle(BodyEntry& b);
  void StiffenShortWheel(Vec3& connection, float& rest, float& stiffness, float& damping, size_t wheelCount) const;

  void ReadVehicle(BodyEntry& b, float dt);
  void GateWheelRays(BodyEntry& b);

  void QueueAttach(ColliderEntry& e);
  void QueueStatic(ColliderEntry& e);
  // The colliders under a transform that moved (or changed parent) since the last sync.
  void MarkSubtree(const Transform& t, bool reparented);
  // A move alone: the static colliders under it, walking only where there are some.
  void MarkMoved(const Transform& t);
  void RebuildStaticAbove();
  void Attach(ColliderEntry& e);
  void SyncBody(BodyEntry& b);
  void SyncQueuedStatic(ColliderEntry& e);
  void Compact();

  void SyncAll();

  void EnsureOwnObject(ColliderEntry& e, Vec3 scale, Kind kind, BodyEntry* body);

  // The body's riding triggers grouped by layer, each group rebuilt when its members or their shapes or
  // poses change, and placed on the body.
  void SyncRiders(BodyEntry& b);
  // Every group stands built and holds the same triggers, shapes and poses, in order, as the body's
  // triggers now give: the common case, checked without building the lists a rebuild compares.
  bool RidersUnchanged(BodyEntry& b);
  // `sync`: the sync's placing, which leaves a group already standing on the body alone. The step's
  // placing touches every group, so that those of a car standing still stay among the broadphase's
  // moving objects instead of going in and out of its resting set.
  void PlaceRiders(BodyEntry& b, bool sync);
  void DropRiders(BodyEntry& b);


  void SyncStatic(ColliderEntry& e);

  void ApplyPending(BodyEntry& b, float dt);

  void WriteBack(BodyEntry& b);

  void Step(float dt);

  // The collider touched by a manifold point on one side.
  ColliderEntry* PartOf(const btCollisionObject* o, int index) const;

  void Report();

  struct PendingCall {
    bool trigger, enter;
    Ref<Collider> self, other;
    Ref<GameObject> target;
    Collision collision;
  };

  static Vec3 VelocityOf(const ColliderEntry* e);

  void Prepare(bool trigger, bool enter, const PairInfo& p, std::vector<PendingCall>& out);

  static void Deliver(PendingCall& c);

  void ForgetPairs(uint64_t serial);
};

}  // namespace engine::physics_detail

#include "engine/physics/PhysicsInternal.h"

#include <atomic>

#include "engine/core/Engine.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/WheelCollider.h"

namespace engine::physics_detail {

namespace {
// How much larger than a moving object the broadphase keeps its box: a move that stays inside it
// (a car's or a walker's step) neither re-places the object in the tree nor looks for pairs again.
// Pairs are only candidates (every test after them is exact), so a larger box costs a few idle
// pairs, not different contacts. Bullet keeps this in a global (0.05 of its own): it is set for
// this world's own work only, so that other worlds in the process keep theirs.
constexpr btScalar kMovingMargin = 1.0f;

struct MovingMargin {
  btScalar saved = gDbvtMargin;
  MovingMargin() { gDbvtMargin = kMovingMargin; }
  ~MovingMargin() { gDbvtMargin = saved; }
  MovingMargin(const MovingMargin&) = delete;
  MovingMargin& operator=(const MovingMargin&) = delete;
};
}  // namespace

// ---------------------------------------------------------------------- Broadphase

uint64_t Broadphase::NextId() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

void Broadphase::Changed(const btDbvtVolume& box) {
  // A look-up kept from before the oldest change still known is made again.
  constexpr size_t kKept = 1 << 14;
  if (changes.size() >= kKept) {
    changes.erase(changes.begin(), changes.begin() + kKept / 2);
    firstChange += kKept / 2;
  }
  changes.push_back(box);
}

void Broadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  auto* p = static_cast<btDbvtProxy*>(proxy);
  if (p->stage == STAGECOUNT) Changed(p->leaf->volume);
  btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void Broadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
  // Any new box takes a leaf of the fixed tree over to the other one.
  auto* p = static_cast<btDbvtProxy*>(proxy);
  if (p->stage == STAGECOUNT) Changed(p->leaf->volume);
  btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  // What passes to the fixed tree now: the list of the stage the pass moves on to, each with its own box.
  for (const btDbvtProxy* p = m_stageRoots[(m_stageCurrent + 1) % STAGECOUNT]; p; p = p->links[1])
    Changed(btDbvtVolume::FromMM(p->m_aabbMin, p->m_aabbMax));
  btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void KeepResting(Broadphase& broadphase, const btDbvtVolume& box, btScalar margin, Physics::RayGate::Resting& kept) {
  const uint64_t now = broadphase.changeCount();
  bool same = kept.world == broadphase.id && kept.seen >= broadphase.firstChange;
  if (same) {
    const btDbvtVolume room = btDbvtVolume::FromMM(Bt(kept.roomMin), Bt(kept.roomMax));
    for (uint64_t i = kept.seen - broadphase.firstChange; same && i < broadphase.changes.size(); ++i)
      same = !Intersect(broadphase.changes[i], room);
    const btVector3 lo = box.Mins(), hi = box.Maxs();
    same = same && lo.x() >= kept.roomMin.x && lo.y() >= kept.roomMin.y && lo.z() >= kept.roomMin.z &&
           hi.x() <= kept.roomMax.x && hi.y() <= kept.roomMax.y && hi.z() <= kept.roomMax.z;
  }
  kept.seen = now;
  if (same) return;
  const btVector3 pad(margin, margin, margin);
  kept.roomMin = ToVec(box.Mins() - pad);
  kept.roomMax = ToVec(box.Maxs() + pad);
  kept.leaves.clear();
  kept.world = broadphase.id;
  const btDbvtVolume room = btDbvtVolume::FromMM(Bt(kept.roomMin), Bt(kept.roomMax));
  ForEachLeafIn(broadphase.m_sets[1].m_root, room, [&](const btDbvtNode* n) {
    kept.leaves.push_back({n->data, ToVec(n->volume.Mins()), ToVec(n->volume.Maxs())});
  });
}

bool WalkedBefore(const btDbvtNode* a, const btDbvtNode* b) {
  auto depth = [](const btDbvtNode* n) {
    int d = 0;
    for (; n->parent; n = n->parent) ++d;
    return d;
  };
  int da = depth(a), db = depth(b);
  for (; da > db; --da) a = a->parent;
  for (; db > da; --db) b = b->parent;
  while (a->parent != b->parent) {
    a = a->parent;
    b = b->parent;
  }
  // Children of one node: the walk stacks the first, then the second, and takes the second first.
  return a == a->parent->childs[1];
}

World::Impl::Impl() {
  world = std::make_unique<DynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
  filter.w = this;
  world->getPairCache()->setOverlapFilterCallback(&filter);
  world->setGravity(Bt(gravity));
  // Static colliders sleep: only their own moves (SyncStatic) refresh their bounds.
  world->setForceUpdateAllAabbs(false);
}

World::Impl::~Impl() {
  for (auto& b : bodies) {
    DropRiders(*b);
    RemoveBody(*b);
  }
  for (auto& c : colliders) RemoveObject(*c);
}

void World::Impl::DynamicsWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* o = m_collisionObjects[i];
    if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
    const Tag* t = TagOf(o);
    if (t && t->kind == Kind::Riders) continue;
    updateSingleAabb(o);
  }
}

// The map owns the tag and the Bullet object carries only a raw pointer to it. Replacing an entry
// frees the old tag, which is why the user pointer is set again each time.
Tag* World::Impl::SetTag(btCollisionObject* o, Kind k, BodyEntry* b, ColliderEntry* c) {
  auto& t = tags[o];
  t = std::make_unique<Tag>(Tag{k, b, c});
  o->setUserPointer(t.get());
  return t.get();
}

bool World::Impl::Collides(const btCollisionObject* o0, const btCollisionObject* o1) const {
  const Tag* t0 = TagOf(o0);
  const Tag* t1 = TagOf(o1);
  if (!t0 || !t1) return true;
  if (t0->body && t0->body == t1->body) return false;
  int l0 = LayerOf(t0) & 31, l1 = LayerOf(t1) & 31;
  if (ignore[l0] & (1u << l1)) return false;
  bool trig = IsTrigger(t0) || IsTrigger(t1);
  bool rb0 = t0->body != nullptr, rb1 = t1->body != nullptr;
  if (trig) return rb0 || rb1;
  auto dynamic = [](const Tag* t) {
    return t->kind == Kind::Body && !t->body->settings.isKinematic && !t->body->noParts;
  };
  auto solid = [](const Tag* t) { return t->kind != Kind::Body || !t->body->noParts; };
  return (dynamic(t0) || dynamic(t1)) && solid(t0) && solid(t1);
}

void World::Impl::AddObject(ColliderEntry& e) {
  if (e.inWorld || !e.obj) return;
  world->addCollisionObject(e.obj.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  e.inWorld = true;
}

void World::Impl::RemoveObject(ColliderEntry& e) {
  if (!e.inWorld) return;
  world->removeCollisionObject(e.obj.get());
  e.inWorld = false;
}

// The order matters: the object leaves the world, its tag goes while the address is still a valid
// key, and the object is freed before the shape it points to. A null e.obj makes EnsureOwnObject
// build afresh.
void World::Impl::DropObject(ColliderEntry& e) {
  RemoveObject(e);
  if (e.obj) tags.erase(e.obj.get());
  e.obj.reset();
  e.shape.reset();
}

// The vehicle goes first because it points at the raycaster. RemoveBody calls this before the
// chassis body goes, as the vehicle points at that too.
void World::Impl::RemoveVehicle(BodyEntry& b) {
  b.vehicle.reset();
  b.raycaster.reset();
  b.vehicleWheels.clear();
}

void World::Impl::RemoveBody(BodyEntry& b) {
  RemoveVehicle(b);
  if (b.body && b.body->isInWorld()) world->removeRigidBody(b.body.get());
}

// Bullet puts a body's origin at its centre of mass, so the rotated offset is added here and taken
// off again in WriteBack. An unrotated body at (0, 1, 0) with offset (0, -0.5, 0) gets its Bullet
// origin at (0, 0.5, 0).
btTransform World::Impl::BodyFrame(const BodyEntry& b) const {
  Transform& t = b.rb->transform();
  Quat r = t.rotation();
  btTransform x;
  x.setOrigin(Bt(t.position() + r * b.comOffset));
  x.setRotation(Bt(r));
  return x;
}

// Replaces the Bullet body with a new one made from b.parts and b.settings, so SyncBody has to
// fill both first. Leaving and re-entering the world also makes the pairs form again under the
// current filter.
void World::Impl::RebuildBody(BodyEntry& b) {
  Rigidbody* rb = b.rb;
  // The old body is about to be destroyed, so its motion is carried over from the component's copy
  // and put on the new body below.
  Vec3 keepV = rb->velocity_, keepW = rb->angularVelocity_;
  RemoveBody(b);
  if (b.body) tags.erase(b.body.get());
  b.body.reset();
  b.compound = std::make_unique<btCompoundShape>();
  b.childShapes.clear();
  b.comOffset = Vec3::Scale(b.settings.scale, rb->centerOfMass);
  b.noParts = true;
  std::vector<ColliderEntry*> kept;
  for (ColliderEntry* p : b.parts) {
    std::unique_ptr<btCollisionShape> shape;
    btTransform offset;
    Pose pose = p->rel;
    if (dynamic_cast<HeightFieldCollider*>(p->c)) {
      // A rebuild can happen many times over; the flag limits the message to once per collider.
      if (!p->reportedBad) Log::Error("HeightFieldCollider on {} cannot move with a Rigidbody", p->c->gameObject().name);
      p->reportedBad = true;
      continue;
    }
    if (!BuildShape(*p, pose.scale, shape, offset)) continue;
    btTransform partFrame;
    partFrame.setOrigin(Bt(pose.pos - b.comOffset));
    partFrame.setRotation(Bt(pose.rot));
    // Children are placed relative to the centre of mass, not the transform's origin, with the
    // shape's own offset applied inside the part's frame.
    b.compound->addChildShape(partFrame * offset, shape.get());
    b.childShapes.push_back(std::move(shape));
    // Grows in step with the compound's children and skips parts that built no shape, so child i
    // of the compound is shapeParts[i]. Raycast relies on this to name the collider it hit.
    kept.push_back(p);
  }
  b.shapeParts = kept;
  if (kept.empty()) {
    // Triggers and wheels still need a body to ride on; it touches nothing.
    auto s = std::make_unique<btSphereShape>(0.5f);
    btTransform id;
    id.setIdentity();
    b.compound->addChildShape(id, s.get());
    b.childShapes.push_back(std::move(s));
  } else {
    b.noParts = false;
  }
  const auto& st = b.settings;
  if (!st.isKinematic && !(st.mass > 0)) Log::Error("Rigidbody on {}: mass must be above 0, got {}", rb->gameObject().name, st.mass);
  // Bullet treats mass 0 as immovable, which suits a kinematic body. A dynamic body written with
  // mass 0 is raised to 0.0001 so that it stays dynamic.
  btScalar mass = st.isKinematic ? 0 : std::max(st.mass, 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (mass > 0) b.compound->calculateLocalInertia(mass, inertia);
  // No motion state is given, so poses are written to and read from the body's world transform
  // directly.
  btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, b.compound.get(), inertia);
  ci.m_startWorldTransform = BodyFrame(b);
  ci.m_friction = 0.6f;
  ci.m_restitution = 0;
  b.body = std::make_unique<btRigidBody>(ci);
  SetTag(b.body.get(), Kind::Body, &b, nullptr);
  int flags = b.body->getCollisionFlags();
  if (st.isKinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setActivationState(DISABLE_DEACTIVATION);
  }
  if (b.noParts) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  b.body->setCollisionFlags(flags);
  ApplySettings(b);
  world->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  // Adding a body hands it the world's gravity, so its own useGravity choice has to be applied
  // afterwards.
  ApplyGravity(b);
  if (!st.isKinematic) {
    b.body->setLinearVelocity(Bt(keepV));
    b.body->setAngularVelocity(Bt(keepW));
  }
  // The body was built at the current transform; recording its key stops SyncBody from treating
  // that pose as a move.
  b.poseKey = PoseKey(rb->transform());
  b.dirty = false;
}

// Clearing the gravity vector alone would not last: the flag also keeps Bullet's world-wide
// setGravity from overwriting it later.
void World::Impl::ApplyGravity(BodyEntry& b) {
  if (!b.body) return;
  if (b.settings.useGravity) {
    b.body->setFlags(b.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b.body->setGravity(Bt(gravity));
  } else {
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.body->setGravity(btVector3(0, 0, 0));
  }
}

void World::Impl::ApplySettings(BodyEntry& b) {
  const auto& st = b.settings;
  const float dt = 0.02f;
  // Bullet scales velocity by (1 - damping)^step. This picks the damping that makes a 0.02 s step
  // divide velocity by 1 + d * 0.02: a drag of 5 gives 1 - 1.1^-50, about 0.991, and each such
  // step keeps 1/1.1, about 0.909, of the speed. Negative drag counts as 0.
  auto damping = [dt](float d) {
    d = std::max(d, 0.0f);
    return Clamp01(1.0f - std::pow(1.0f + d * dt, -1.0f / dt));
  };
  b.body->setDamping(damping(st.drag), damping(st.angularDrag));
  int c = st.constraints;
  // A factor of 0 blocks that world axis. Constraints of 10, which is 2 + 8, give (0, 1, 0): the
  // body can move only along Y.
  b.body->setLinearFactor(btVector3(c & RigidbodyConstraints::FreezePositionX ? 0 : 1,
                                    c & RigidbodyConstraints::FreezePositionY ? 0 : 1,
                                    c & RigidbodyConstraints::FreezePositionZ ? 0 : 1));
  b.body->setAngularFactor(btVector3(c & RigidbodyConstraints::FreezeRotationX ? 0 : 1,
                                     c & RigidbodyConstraints::FreezeRotationY ? 0 : 1,
                                     c & RigidbodyConstraints::FreezeRotationZ ? 0 : 1));
}

// The flag keeps an entry in the queue at most once. An entry that dies while queued stays there
// until SyncAll skips it, so its memory must not be freed before then.
void World::Impl::QueueAttach(ColliderEntry& e) {
  if (e.attachQueued || e.dead) return;
  e.attachQueued = true;
  attachQueue.push_back(&e);
}

void World::Impl::QueueStatic(ColliderEntry& e) {
  if (e.staticQueued || e.dead) return;
  e.staticQueued = true;
  staticQueue.push_back(&e);
}

void World::Impl::MarkMoved(const Transform& t) {
  if (!staticAbove.count(&t)) return;  // no collider of its own below: nothing to bring up to date
  auto it = onTransform.find(&t);
  if (it != onTransform.end())
    for (ColliderEntry* e = it->second; e; e = e->nextOnTransform)
      if (!e->body) QueueStatic(*e);
  for (const Transform* c : t.children()) MarkMoved(*c);
}

void World::Impl::RebuildStaticAbove() {
  staticAbove.clear();
  for (auto& c : colliders)
    if (!c->dead && !c->body)
      for (const Transform* t = c->tr; t && staticAbove.insert(t).second; t = t->parent()) {
      }
  staticAboveDirty = false;
}

// A new parent can mean a different body, so every collider below is attached again. After a plain
// move only bodiless colliders are queued, since SyncBody recomputes its members' poses on each
// sync anyway.
void World::Impl::MarkSubtree(const Transform& t, bool reparented) {
  auto it = onTransform.find(&t);
  if (it != onTransform.end())
    for (ColliderEntry* e = it->second; e; e = e->nextOnTransform) {
      if (reparented) QueueAttach(*e);
      else if (!e->body) QueueStatic(*e);
    }
  for (const Transform* c : t.children()) MarkSubtree(*c, reparented);
}

namespace {
bool BySerial(const ColliderEntry* a, const ColliderEntry* b) { return a->serial < b->serial; }
}  // namespace

void World::Impl::Attach(ColliderEntry& e) {
  Rigidbody* found = e.c->GetComponentInParent<Rigidbody>();
  auto it = found ? bodyOf.find(found) : bodyOf.end();
  BodyEntry* body = it == bodyOf.end() ? nullptr : it->second;
  if (body != e.body) {
    if (!body) staticAboveDirty = true;
    DropObject(e);
    if (BodyEntry* old = e.body) std::erase(old->members, &e);
    e.body = body;
    if (body) body->members.insert(std::upper_bound(body->members.begin(), body->members.end(), &e, BySerial), &e);
  }
  if (!body) QueueStatic(e);
}

void World::Impl::SyncBody(BodyEntry& b) {
  Rigidbody* rb = b.rb;
  int layer = rb->gameObject().layer;
  if (layer != b.layer) b.dirty = true;  // pairs are filtered when they form
  b.layer = layer;
  b.oldParts.swap(b.parts);
  b.parts.clear();
  b.triggers.clear();
  b.wheels.clear();
  const Transform& bodyTransform = rb->transform();
  for (ColliderEntry* e : b.members) {
    bool trigger = !e->wheel && e->c->isTrigger;
    int l = e->c->gameObject().layer;
    if (trigger != e->trigger || (l != e->layer && trigger)) DropObject(*e);
    e->trigger = trigger;
    e->layer = l;
    e->rel = e->chain.Get(*e->tr, &bodyTransform);
    if (e->wheel) b.wheels.push_back(e);
    else if (trigger) b.triggers.push_back(e);
    else b.parts.push_back(e);
  }
  BodyEntry::Settings st{rb->mass, rb->drag, rb->angularDrag, rb->useGravity, rb->isKinematic,
                         rb->centerOfMass, rb->constraints, bodyTransform.lossyScale()};
  auto& keys = b.newKeys;
  auto& poses = b.newPoses;
  keys.clear();
  poses.clear();
  for (ColliderEntry* p : b.parts) {
    Pose pose = p->rel;
    pose.scale = Vec3::Scale(st.scale, pose.scale);
    pose.pos = Vec3::Scale(st.scale, pose.pos);
    p->rel = pose;
    keys.push_back(KeyOf(*p, pose.scale));
    poses.push_back(pose);
  }
  for (ColliderEntry* p : b.triggers) {
    p->rel.scale = Vec3::Scale(st.scale, p->rel.scale);
    p->rel.pos = Vec3::Scale(st.scale, p->rel.pos);
  }
  for (ColliderEntry* p : b.wheels) {
    p->rel.scale = Vec3::Scale(st.scale, p->rel.scale);
    p->rel.pos = Vec3::Scale(st.scale, p->rel.pos);
  }
  bool partsChanged = b.oldParts != b.parts || keys != b.partKeys || poses != b.partPoses;
  bool settingsChanged = !(st == b.settings);
  if (partsChanged || b.dirty || !b.body || st.isKinematic != b.settings.isKinematic || st.mass != b.settings.mass ||
      st.com != b.settings.com || st.scale != b.settings.scale) {
    b.settings = st;
    b.partKeys.swap(keys);
    b.partPoses.swap(poses);
    RebuildBody(b);
  } else if (settingsChanged) {
    b.settings = st;
    ApplySettings(b);
    ApplyGravity(b);
  }
  if (b.body->getBroadphaseHandle() == nullptr) {
    world->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    ApplyGravity(b);
  }
  // Code moved the transform: jump there.
  uint64_t key = PoseKey(bodyTransform);
  if (key != b.poseKey) {
    b.poseKey = key;
    b.body->setWorldTransform(BodyFrame(b));
    if (!st.isKinematic) b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    b.body->activate(true);
    world->updateSingleAabb(b.body.get());
  }
  SyncVehicle(b);
  SyncRiders(b);
}

void World::Impl::DropRiders(BodyEntry& b) {
  for (auto& g : b.riders) {
    if (g->inWorld) world->removeCollisionObject(g->obj.get());
    if (g->obj) tags.erase(g->obj.get());
  }
  b.riders.clear();
}

bool World::Impl::RidersUnchanged(BodyEntry& b) {
  for (auto& g : b.riders) {
    if (!g->obj || g->com != b.comOffset) return false;
    g->seen = 0;
  }
  for (ColliderEntry* e : b.triggers) {
    if (e->obj) return false;
    RiderGroup* group = nullptr;
    for (auto& g : b.riders)
      if (g->layer == e->layer) group = g.get();
    if (!group) return false;
    size_t k = static_cast<size_t>(group->seen++);
    if (k >= group->inputs.size() || group->inputs[k] != e || !(group->poses[k] == e->rel) ||
        !(group->keys[k] == KeyOf(*e, e->rel.scale)))
      return false;
  }
  for (auto& g : b.riders)
    if (static_cast<size_t>(g->seen) != g->inputs.size()) return false;
  return true;
}

void World::Impl::SyncRiders(BodyEntry& b) {
  if (RidersUnchanged(b)) {
    PlaceRiders(b, true);
    return;
  }
  for (auto& g : b.riders) g->seen = 0;
  // Which triggers each group holds now, by layer in registration order.
  for (ColliderEntry* e : b.triggers) {
    if (e->obj) DropObject(*e);  // one of its own from before it rode on this body
    RiderGroup* group = nullptr;
    for (auto& g : b.riders)
      if (g->layer == e->layer) group = g.get();
    if (!group) {
      b.riders.push_back(std::make_unique<RiderGroup>());
      group = b.riders.back().get();
      group->layer = e->layer;
    }
    if (group->seen == 0) {
      group->nextInputs.clear();
      group->nextKeys.clear();
      group->nextPoses.clear();
    }
    ++group->seen;
    group->nextInputs.push_back(e);
    group->nextKeys.push_back(KeyOf(*e, e->rel.scale));
    group->nextPoses.push_back(e->rel);
  }
  for (size_t i = 0; i < b.riders.size();) {
    RiderGroup& g = *b.riders[i];
    if (g.seen == 0) {
      if (g.inWorld) world->removeCollisionObject(g.obj.get());
      if (g.obj) tags.erase(g.obj.get());
      b.riders.erase(b.riders.begin() + static_cast<long>(i));
      continue;
    }
    ++i;
    bool same = g.obj && g.com == b.comOffset && g.inputs == g.nextInputs && g.keys == g.nextKeys &&
                g.poses == g.nextPoses;
    if (same) continue;
    // Rebuild: one child per trigger, placed in the body's frame as its own object would be.
    if (g.inWorld) world->removeCollisionObject(g.obj.get());
    g.inWorld = false;
    if (g.obj) tags.erase(g.obj.get());
    g.obj.reset();
    g.inputs.swap(g.nextInputs);
    g.keys.swap(g.nextKeys);
    g.poses.swap(g.nextPoses);
    g.com = b.comOffset;
    g.members.clear();
    g.shapes.clear();
    g.compound = std::make_unique<btCompoundShape>();
    for (ColliderEntry* e : g.inputs) {
      e->key = KeyOf(*e, e->rel.scale);
      if (e->kind == 4) {
        if (!e->reportedBad) Log::Error("HeightFieldCollider on {} cannot be a trigger", e->c->gameObject().name);
        e->reportedBad = true;
        continue;
      }
      std::unique_ptr<btCollisionShape> shape;
      btTransform offset;
      if (!BuildShape(*e, e->rel.scale, shape, offset)) continue;
      e->reportedBad = false;
      btTransform part;
      part.setOrigin(Bt(e->rel.pos - b.comOffset));
      part.setRotation(Bt(e->rel.rot));
      g.compound->addChildShape(part * offset, shape.get());
      g.shapes.push_back(std::move(shape));
      g.members.push_back(e);
    }
    if (g.members.empty()) continue;
    g.obj = std::make_unique<btCollisionObject>();
    g.obj->setCollisionShape(g.compound.get());
    g.obj->setActivationState(DISABLE_DEACTIVATION);
    g.obj->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    SetTag(g.obj.get(), Kind::Riders, &b, nullptr)->riders = &g;
  }
  PlaceRiders(b, true);
}

void World::Impl::PlaceRiders(BodyEntry& b, bool sync) {
  for (auto& g : b.riders) {
    if (!g->obj) continue;
    if (g->inWorld) {
      // Placed there already (by the step's own placing, with no move since): nothing to do.
      if (sync && g->obj->getWorldTransform() == b.body->getWorldTransform()) continue;
      g->obj->setWorldTransform(b.body->getWorldTransform());
      world->updateSingleAabb(g->obj.get());
    } else {
      g->obj->setWorldTransform(b.body->getWorldTransform());
      world->addCollisionObject(g->obj.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
      g->inWorld = true;
    }
  }
}

void World::Impl::SyncQueuedStatic(ColliderEntry& e) {
  bool trigger = !e.wheel && e.c->isTrigger;
  int layer = e.c->gameObject().layer;
  if (trigger != e.trigger || layer != e.layer) DropObject(e);
  e.trigger = trigger;
  e.layer = layer;
  if (e.wheel) {
    DropObject(e);  // a wheel does nothing without a body
    return;
  }
  SyncStatic(e);
}

void World::Impl::Compact() {
  // Now and then, so that switching one collider on and off does not walk them all.
  if (deadColliders == 0 || deadColliders * 4 < colliders.size()) return;
  std::erase_if(colliders, [](const auto& c) { return c->dead; });
  deadColliders = 0;
}

void World::Impl::SyncAll() {
  MovingMargin margin;
  if (readdAll) {
    readdAll = false;
    for (auto& b : bodies) {
      b->dirty = true;
      for (auto& g : b->riders)
        if (g->inWorld) {
          world->removeCollisionObject(g->obj.get());
          g->inWorld = false;
        }
    }
    for (auto& c : colliders) {
      if (c->dead) continue;
      RemoveObject(*c);
      if (!c->body) QueueStatic(*c);
    }
  }
  structureDirty = false;
  // Moves and re-parentings since the last sync; the simulation's own write-back is not among them.
  if (Engine::HasCurrent())
    Engine::Current().TakeChangedTransforms([this](Transform& t, uint8_t changes) {
      if (onTransform.empty()) return;
      if (changes & Transform::kParentChanged) {
        staticAboveDirty = true;
        MarkSubtree(t, true);
        return;
      }
      if (staticAboveDirty) RebuildStaticAbove();
      MarkMoved(t);
    });
  if (!attachQueue.empty()) {
    std::sort(attachQueue.begin(), attachQueue.end(), BySerial);
    for (ColliderEntry* e : attachQueue) {
      e->attachQueued = false;
      if (!e->dead) Attach(*e);
    }
    attachQueue.clear();
  }
  for (auto& b : bodies) SyncBody(*b);
  if (!staticQueue.empty()) {
    // Registration order, as they were first added: the broadphase keeps the order it is given.
    std::sort(staticQueue.begin(), staticQueue.end(), BySerial);
    for (ColliderEntry* e : staticQueue) {
      e->staticQueued = false;
      if (!e->dead && !e->body) SyncQueuedStatic(*e);
    }
    staticQueue.clear();
  }
  Compact();
}

// Keeps the present object while its shape key, and for kind 4 its heights, are unchanged. When no
// shape can be built e.obj stays null, so callers check it and the next sync tries again.
void World::Impl::EnsureOwnObject(ColliderEntry& e, Vec3 scale, Kind kind, BodyEntry* body) {
  ShapeKey key = KeyOf(e, scale);
  if (e.obj && key == e.key && !(e.kind == 4 &&
                                 static_cast<HeightFieldCollider*>(e.c)->heights != e.rawHeights))
    return;
  DropObject(e);
  e.key = key;
  std::unique_ptr<btCollisionShape> shape;
  btTransform offset;
  if (kind == Kind::Trigger && e.kind == 4) {
    if (!e.reportedBad) Log::Error("HeightFieldCollider on {} cannot be a trigger", e.c->gameObject().name);
    e.reportedBad = true;
    return;
  }
  if (!BuildShape(e, scale, shape, offset)) return;
  e.reportedBad = false;
  e.shape = std::move(shape);
  e.offset = offset;
  e.obj = std::make_unique<btCollisionObject>();
  e.obj->setCollisionShape(e.shape.get());
  e.obj->setFriction(0.6f);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  // A trigger takes part in overlap detection but pushes nothing.
  if (kind == Kind::Trigger) flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // Static colliders and free triggers wait for active bodies to come by (riding triggers are a body's
  // Riders object, not their own).
  e.obj->setActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  e.obj->setCollisionFlags(flags);
  SetTag(e.obj.get(), kind, body, &e);
}

void World::Impl::SyncStatic(ColliderEntry& e) {
  Transform& t = e.c->transform();
  EnsureOwnObject(e, t.lossyScale(), e.trigger ? Kind::Trigger : Kind::Static, nullptr);
  if (!e.obj) return;
  btTransform x;
  x.setOrigin(Bt(t.position()));
  x.setRotation(Bt(t.rotation()));
  // Set before AddObject, which computes the bounds from this transform on entry.
  e.obj->setWorldTransform(x * e.offset);
  // Entering the world computes the bounds once; only a collider already in it needs them refreshed.
  if (e.inWorld) world->updateSingleAabb(e.obj.get());
  else AddObject(e);
}

// Turns the requests collected on the Rigidbody into Bullet calls and clears them at the end, so
// each one acts in a single step. SyncBody must have created the body already.
void World::Impl::ApplyPending(BodyEntry& b, float dt) {
  Rigidbody* rb = b.rb;
  btRigidBody* body = b.body.get();
  b.preVelocity = rb->velocity_;
  b.kinematicTarget = false;
  // Where a pending move puts the body: the asked-for position and rotation, each defaulting to the
  // transform's own; the body's origin sits at its centre of mass.
  auto moveTarget = [&] {
    btTransform x = body->getWorldTransform();
    Quat r = rb->hasMoveRotation_ ? rb->moveRotation_.Normalized() : rb->transform().rotation();
    Vec3 p = rb->hasMovePosition_ ? rb->movePosition_ : rb->transform().position();
    x.setRotation(Bt(r));
    x.setOrigin(Bt(p + r * b.comOffset));
    return x;
  };
  if (b.settings.isKinematic) {
    if (rb->hasMovePosition_ || rb->hasMoveRotation_) {
      // Only the world transform moves, so Bullet sees the distance as motion over the step and
      // gives the kinematic body a matching velocity. The flag below lets WriteBack copy the
      // result.
      body->setWorldTransform(moveTarget());
      b.kinematicTarget = true;
    }
  } else {
    if (rb->hasMovePosition_ || rb->hasMoveRotation_) {
      btTransform x = moveTarget();
      body->setWorldTransform(x);
      body->setInterpolationWorldTransform(x);
      body->activate(true);
    }
    bool wake = rb->velocityDirty_;
    // An assigned velocity replaces the old one, so it goes in before the impulses and velocity
    // changes, which add to it.
    if (rb->velocityDirty_) {
      body->setLinearVelocity(Bt(rb->velocity_));
      body->setAngularVelocity(Bt(rb->angularVelocity_));
    }
    float m = std::max(b.settings.mass, 1e-4f);
    // Bullet divides force by mass, so multiplying here cancels it out: 3 m/s² on a 2 kg body
    // becomes 6 N, and a 0.02 s step adds 0.06 m/s.
    Vec3 force = rb->force_ + rb->acceleration_ * m;
    Vec3 dv = rb->velocityChange_;
    // Applied as a change of velocity rather than a torque, so inertia plays no part: 3 rad/s²
    // over 0.02 s adds 0.06 rad/s.
    Vec3 dw = rb->angularVelocityChange_ + rb->angularAcceleration_ * dt;
    const Vec3 zero;
    wake = wake || force != zero || rb->torque_ != zero || rb->impulse_ != zero || rb->angularImpulse_ != zero ||
           dv != zero || dw != zero;
    body->applyCentralForce(Bt(force));
    body->applyTorque(Bt(rb->torque_));
    body->applyCentralImpulse(Bt(rb->impulse_));
    body->applyTorqueImpulse(Bt(rb->angularImpulse_));
    // Setting a velocity directly bypasses the freeze constraints, so the factor is multiplied in
    // to leave frozen axes unchanged.
    body->setLinearVelocity(body->getLinearVelocity() + Bt(dv) * body->getLinearFactor());
    body->setAngularVelocity(body->getAngularVelocity() + Bt(dw) * body->getAngularFactor());
    if (rb->sleepRequest_ < 0 || wake) body->activate(true);
    // A sleep request yields to anything that moves the body in the same step, and a body with a
    // vehicle stays awake regardless.
    if (rb->sleepRequest_ > 0 && !wake && !b.vehicle) {
      body->setLinearVelocity(btVector3(0, 0, 0));
      body->setAngularVelocity(btVector3(0, 0, 0));
      body->setActivationState(ISLAND_SLEEPING);
    }
  }
  rb->velocityDirty_ = false;
  rb->force_ = rb->torque_ = rb->acceleration_ = rb->angularAcceleration_ = Vec3{};
  rb->impulse_ = rb->angularImpulse_ = rb->velocityChange_ = rb->angularVelocityChange_ = Vec3{};
  rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
  rb->sleepRequest_ = 0;
}

void World::Impl::WriteBack(BodyEntry& b) {
  Rigidbody* rb = b.rb;
  btRigidBody* body = b.body.get();
  // A kinematic body without a pending move keeps the transform that code gave it.
  if (!b.settings.isKinematic || b.kinematicTarget) {
    const btTransform& x = body->getWorldTransform();
    Quat r = ToQuat(x.getRotation());
    Vec3 p = ToVec(x.getOrigin()) - r * b.comOffset;
    Transform& t = rb->transform();
    // The body's own colliders move with it; what it carries needs no notice of this move.
    bool noticed = t.pendingChanges() != 0;
    t.SetPositionAndRotation(p, r);
    // A change that was pending before this write belongs to someone else, so it is left for the
    // next sync to pick up.
    if (!noticed) t.DiscardPendingChanges();
    // Records the simulated pose so that the next SyncBody does not take it for a move made by
    // code.
    b.poseKey = PoseKey(t);
  }
  rb->velocity_ = ToVec(body->getLinearVelocity());
  rb->angularVelocity_ = ToVec(body->getAngularVelocity());
  rb->sleeping_ = !b.settings.isKinematic && !body->isActive();
  // Bullet may have derived a velocity from a transform that was simply set; without a move
  // request it is reported as zero.
  if (b.settings.isKinematic && !b.kinematicTarget) rb->velocity_ = rb->angularVelocity_ = Vec3{};
}

void World::Impl::GateWheelRays(BodyEntry& b) {
  // The box round every wheel's ray, from the chassis frame the vehicle places them by, with room
  // to spare: a ray that still leaves it is cast against the whole world.
  const btTransform& chassis = b.body->getCenterOfMassTransform();
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  for (int i = 0; i < b.vehicle->getNumWheels(); ++i) {
    const btWheelInfo& w = b.vehicle->getWheelInfo(i);
    btVector3 from = chassis(w.m_chassisConnectionPointCS);
    btVector3 to = from + chassis.getBasis() * w.m_wheelDirectionCS * (w.getSuspensionRestLength() + w.m_wheelsRadius);
    lo.setMin(from);
    lo.setMin(to);
    hi.setMax(from);
    hi.setMax(to);
  }
  if (!(lo.x() <= hi.x() && lo.y() <= hi.y() && lo.z() <= hi.z())) return;
  const btVector3 pad(0.25f, 0.25f, 0.25f);
  b.raycaster->Gate(broadphase, lo - pad, hi + pad);
}

void World::Impl::Step(float dt) {
  MovingMargin margin;
  ++generation;
  SyncAll();
  for (auto& b : bodies) ApplyPending(*b, dt);
  // Wheels push before the step (not as a world action after it) so the velocities read after
  // the step are the ones the body moved with.
  for (auto& b : bodies)
    if (b->vehicle) {
      b->raycaster->hits.clear();
      GateWheelRays(*b);
      b->vehicle->updateVehicle(dt);
      b->raycaster->Ungate();
    }
  world->stepSimulation(dt, 1, dt);
  for (auto& b : bodies) WriteBack(*b);
  for (auto& b : bodies) {
    PlaceRiders(*b, false);
    ReadVehicle(*b, dt);
  }
  Report();
}

// ---------------------------------------------------------------------- World

World::World() : impl_(std::make_unique<Impl>()) {}
World::~World() = default;

// Each engine holds one world, created on first use. The step hook is added in the same branch, so
// further calls do not make it step twice.
World& World::Get() {
  Engine& e = Engine::Current();
  struct Holder {
    std::unique_ptr<World> world;
  };
  Holder& h = e.Module<Holder>();
  if (!h.world) {
    h.world = std::make_unique<World>();
    World* w = h.world.get();
    e.AddHook(Hook::PhysicsStep, [w] { w->Step(Time::fixedDeltaTime()); });
  }
  return *h.world;
}

// Adding the same body twice does nothing. The Bullet body itself is created later, by SyncBody.
void World::Add(Rigidbody* rb) {
  if (impl_->bodyOf.count(rb)) return;
  auto b = std::make_unique<BodyEntry>();
  b->rb = rb;
  b->serial = impl_->nextSerial++;
  impl_->bodyOf[rb] = b.get();
  impl_->bodies.push_back(std::move(b));
  impl_->structureDirty = true;
  // The colliders below may belong to it now.
  if (!impl_->onTransform.empty()) impl_->MarkSubtree(rb->transform(), true);
}

void World::Remove(Rigidbody* rb) {
  auto it = impl_->bodyOf.find(rb);
  if (it == impl_->bodyOf.end()) return;
  BodyEntry* b = it->second;
  impl_->DropRiders(*b);
  impl_->RemoveBody(*b);
  for (ColliderEntry* c : b->members) {
    impl_->DropObject(*c);
    c->body = nullptr;
    impl_->ForgetPairs(c->serial);
    impl_->QueueAttach(*c);
  }
  if (b->body) impl_->tags.erase(b->body.get());
  impl_->bodyOf.erase(it);
  std::erase_if(impl_->bodies, [b](auto& p) { return p.get() == b; });
  impl_->structureDirty = true;
  ++impl_->generation;
}

void World::Add(Collider* c) {
  if (impl_->colliderOf.count(c)) return;
  auto e = std::make_unique<ColliderEntry>();
  e->c = c;
  e->ref = Ref<Collider>(c);
  e->serial = impl_->nextSerial++;
  e->wheel = dynamic_cast<WheelCollider*>(c) != nullptr;
  e->kind = Impl::KindOf(c);
  e->tr = &c->transform();
  c->serial_ = e->serial;
  ColliderEntry*& first = impl_->onTransform[e->tr];
  e->nextOnTransform = first;
  first = e.get();
  impl_->colliderOf[c] = e.get();
  impl_->staticAboveDirty = true;
  impl_->QueueAttach(*e);
  impl_->colliders.push_back(std::move(e));
  impl_->structureDirty = true;
  ++impl_->generation;
}

void World::Remove(Collider* c) {
  auto it = impl_->colliderOf.find(c);
  if (it == impl_->colliderOf.end()) return;
  ColliderEntry* e = it->second;
  impl_->DropObject(*e);
  impl_->ForgetPairs(e->serial);
  if (BodyEntry* b = e->body) {
    if (std::find(b->parts.begin(), b->parts.end(), e) != b->parts.end()) b->dirty = true;
    std::erase(b->members, e);
    std::erase(b->parts, e);
    std::erase(b->shapeParts, e);
    if (std::find(b->triggers.begin(), b->triggers.end(), e) != b->triggers.end()) {
      std::erase(b->triggers, e);
      impl_->DropRiders(*b);  // made again without it at the next sync
    }
    if (std::find(b->wheels.begin(), b->wheels.end(), e) != b->wheels.end()) {
      std::erase(b->wheels, e);
      impl_->RemoveVehicle(*b);
    }
  }
  auto on = impl_->onTransform.find(e->tr);
  if (on != impl_->onTransform.end()) {
    ColliderEntry** link = &on->second;
    while (*link && *link != e) link = &(*link)->nextOnTransform;
    if (*link) *link = e->nextOnTransform;
    if (!on->second) impl_->onTransform.erase(on);
  }
  impl_->colliderOf.erase(it);
  e->dead = true;
  e->body = nullptr;
  ++impl_->deadColliders;
  impl_->structureDirty = true;
  ++impl_->generation;
}

Vec3 World::gravity() const { return impl_->gravity; }

void World::SetGravity(Vec3 g) {
  impl_->gravity = g;
  impl_->world->setGravity(Bt(g));
  // Bullet's own setGravity passes over sleeping bodies, so each one gets the new value here and
  // is woken to react to it.
  for (auto& b : impl_->bodies) {
    impl_->ApplyGravity(*b);
    if (b->body) b->body->activate(true);
  }
}

void World::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Error("IgnoreLayerCollision: layers must be 0..31, got {} and {}", a, b);
    return;
  }
  bool was = IsIgnored(a, b);
  if (was == ignore) return;
  if (ignore) {
    impl_->ignore[a] |= 1u << b;
    impl_->ignore[b] |= 1u << a;
  } else {
    impl_->ignore[a] &= ~(1u << b);
    impl_->ignore[b] &= ~(1u << a);
  }
  // The broadphase filters pairs when they form: re-enter everything so the new rule applies.
  impl_->readdAll = true;
  impl_->structureDirty = true;
  ++impl_->generation;
}

bool World::IsIgnored(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (impl_->ignore[a] >> b) & 1u;
}

void World::Sync() {
  // An explicit sync also reads again what only a step that sees it change would: every collider's
  // fields and which body holds it.
  for (auto& c : impl_->colliders)
    if (!c->dead) impl_->QueueAttach(*c);
  impl_->SyncAll();
}

void World::Step(float dt) { impl_->Step(dt); }

namespace {

// Every hit along a ray, as the world's Raycast gathers them.
struct AllHits : btCollisionWorld::RayResultCallback {
  int mask;
  bool triggers;
  btVector3 from, to;
  float dist;
  std::vector<RaycastHit>* out;
  mutable ColliderEntry* rider = nullptr;  // the riding trigger being cast against
  // Boxes of their own (static or trigger) are solved here, not by Bullet: precise at any size.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const Tag* t = TagOf(o);
    if (!t) return false;
    if (IsTrigger(t) && !triggers) return false;
    if (t->kind == Kind::Body && t->body->noParts) return false;
    if (t->kind == Kind::Riders) {
      // Each riding trigger as if it were an object of its own.
      auto* shape = static_cast<const btCompoundShape*>(o->getCollisionShape());
      btTransform fromX, toX;
      fromX.setIdentity();
      fromX.setOrigin(from);
      toX.setIdentity();
      toX.setOrigin(to);
      for (int i = 0; i < shape->getNumChildShapes(); ++i) {
        const btCollisionShape* child = shape->getChildShape(i);
        btTransform x = o->getWorldTransform() * shape->getChildTransform(i);
        if (child->getShapeType() == BOX_SHAPE_PROXYTYPE) {
          double f;
          btVector3 n;
          if (RayBox(*static_cast<const btBoxShape*>(child), x, from, to, f, n)) Add(RiderOf(t, i), f, n);
          continue;
        }
        rider = RiderOf(t, i);
        btCollisionWorld::rayTestSingle(fromX, toX, const_cast<btCollisionObject*>(o), child, x,
                                        *const_cast<AllHits*>(this));
        rider = nullptr;
      }
      return false;
    }
    if (t->kind != Kind::Body && o->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      double f;
      btVector3 n;
      if (RayBox(*static_cast<const btBoxShape*>(o->getCollisionShape()), o->getWorldTransform(), from, to, f, n))
        Add(t->col, f, n);
      return false;
    }
    return true;
  }
  void Add(ColliderEntry* e, double fraction, const btVector3& n) const {
    if (!e || !(mask & (1 << (e->c->gameObject().layer & 31)))) return;
    RaycastHit h;
    h.collider = e->c;
    h.rigidbody = e->body ? e->body->rb : nullptr;
    h.transform = h.rigidbody ? &h.rigidbody->transform() : &e->c->transform();
    h.point = ToVec(from.lerp(to, static_cast<btScalar>(fraction)));
    h.normal = ToVec(n.normalized());
    h.distance = static_cast<float>(fraction * dist);
    out->push_back(h);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const Tag* t = TagOf(r.m_collisionObject);
    ColliderEntry* e = t->kind == Kind::Riders ? rider : t->col;
    if (t->kind == Kind::Body) {
      int idx = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
      const auto& parts = t->body->shapeParts;
      if (parts.empty()) return m_closestHitFraction;
      if (idx < 0 || idx >= static_cast<int>(parts.size())) idx = 0;
      e = parts[idx];
    }
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    Add(e, r.m_hitFraction, n);
    return m_closestHitFraction;
  }
};

}  // namespace

void World::SortHits(std::vector<RaycastHit>& out, bool nearestOnly) {
  std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->serial_ < b.collider->serial_;
  });
  if (nearestOnly && out.size() > 1) out.resize(1);
}

// The ray's end points (at most 1e6 away) and a callback that gathers every hit into `out`; false for a
// ray of no direction or length, which hits nothing.
namespace {
bool PrepareRay(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, bool hitTriggers,
                std::vector<RaycastHit>& out, AllHits& cb) {
  float len = direction.Magnitude();
  if (!(len > 1e-9f) || !std::isfinite(len) || !(maxDistance > 0)) return false;
  float dist = std::min(maxDistance, 1e6f);
  cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  cb.mask = layerMask;
  cb.triggers = hitTriggers;
  cb.from = Bt(origin);
  cb.to = Bt(origin + direction / len * dist);
  cb.dist = dist;
  cb.out = &out;
  return true;
}
}  // namespace

std::vector<RaycastHit> World::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                       bool hitTriggers, bool nearestOnly) {
  std::vector<RaycastHit> out;
  AllHits cb;
  if (!PrepareRay(origin, direction, maxDistance, layerMask, hitTriggers, out, cb)) return out;
  if (impl_->structureDirty) impl_->SyncAll();
  impl_->world->rayTest(cb.from, cb.to, cb);
  SortHits(out, nearestOnly);
  return out;
}

uint64_t World::generation() const { return impl_->generation; }

void World::ObjectsIn(Vec3 boxMin, Vec3 boxMax, const Rigidbody* leaveOut, std::vector<Physics::RayGate::Candidate>& out,
                      uint64_t& generation, Physics::RayGate::Resting& resting) {
  // How much larger than the box the room round it is kept: a car's sensors move a few metres a second.
  constexpr btScalar kSensorRoom = 4;
  if (impl_->structureDirty) impl_->SyncAll();
  out.clear();
  // The broadphase's own box query, walked here without a call per object. The order objects are met in
  // does not show in any cast.
  const btDbvtVolume box = btDbvtVolume::FromMM(Bt(boxMin), Bt(boxMax));
  auto take = [&](const btDbvtNode* n) {
    auto* o = static_cast<const btCollisionObject*>(static_cast<const btBroadphaseProxy*>(n->data)->m_clientObject);
    const Tag* t = TagOf(o);
    // What the casts' own test would never let through: untagged objects and bodies of no part.
    if (!t || (t->kind == Kind::Body && t->body->noParts)) return;
    if (leaveOut) {
      const BodyEntry* owner = t->kind == Kind::Body || t->kind == Kind::Riders ? t->body : t->col->body;
      if (owner && owner->rb == leaveOut) return;
    }
    btVector3 lo, hi;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    out.push_back({o, ToVec(lo), ToVec(hi), IsTrigger(t)});
  };
  // The tree of objects moved lately, walked every time; the fixed one through what `resting` keeps.
  ForEachLeafIn(impl_->broadphase.m_sets[0].m_root, box, take);
  RestingIn(impl_->broadphase, box, kSensorRoom, resting, [&](const btDbvtProxy* p) { take(p->leaf); });
  generation = impl_->generation;
}

bool World::HitBefore(const RaycastHit& a, const RaycastHit& b) {
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.collider->serial_ < b.collider->serial_;
}

namespace {
// Whether the segment comes near the box: within a margin well beyond what the exact tests round by,
// so that only what cannot be hit is passed over.
bool SegmentNearBox(const btVector3& from, const btVector3& to, Vec3 boxMin, Vec3 boxMax) {
  const float lo[3] = {boxMin.x, boxMin.y, boxMin.z}, hi[3] = {boxMax.x, boxMax.y, boxMax.z};
  double l[3], h[3];
  for (int a = 0; a < 3; ++a) {
    const double pad = 0.05 + 1e-6 * std::max(std::fabs(double(lo[a])), std::fabs(double(hi[a])));
    l[a] = lo[a] - pad;
    h[a] = hi[a] + pad;
  }
  return SegmentMeetsBox(from, to, l, h);
}
}  // namespace

void World::RaycastAmong(const std::vector<Physics::RayGate::Candidate>& objects, Vec3 origin, Vec3 direction,
                         float maxDistance, int layerMask, bool hitTriggers, std::vector<RaycastHit>& out) {
  AllHits cb;
  if (!PrepareRay(origin, direction, maxDistance, layerMask, hitTriggers, out, cb)) return;
  // What the world's own ray test does with each object its broadphase walk meets; an object the
  // ray passes by gives no hit, so testing all the box holds that the ray comes near gives the same hits.
  btTransform fromX, toX;
  bool framed = false;
  for (const Physics::RayGate::Candidate& c : objects) {
    if ((c.trigger && !hitTriggers) || !SegmentNearBox(cb.from, cb.to, c.min, c.max)) continue;
    auto* o = static_cast<btCollisionObject*>(const_cast<void*>(c.object));
    if (!cb.needsCollision(o->getBroadphaseHandle())) continue;
    if (!framed) {
      fromX.setIdentity();
      fromX.setOrigin(cb.from);
      toX.setIdentity();
      toX.setOrigin(cb.to);
      framed = true;
    }
    btCollisionWorld::rayTestSingle(fromX, toX, o, o->getCollisionShape(), o->getWorldTransform(), cb);
  }
}

}  // namespace engine::physics_detail

#include "engine/physics/PhysicsInternal.h"

#include "engine/core/GameObject.h"

#include <LinearMath/btPoolAllocator.h>

namespace engine::physics_detail {

ColliderEntry* World::Impl::PartOf(const btCollisionObject* o, int index) const {
  const Tag* t = TagOf(o);
  if (!t) return nullptr;
  if (t->kind == Kind::Riders) return RiderOf(t, index);
  if (t->kind != Kind::Body) return t->col;
  const auto& parts = t->body->shapeParts;
  if (t->body->noParts || parts.empty()) return nullptr;
  if (index < 0 || index >= static_cast<int>(parts.size())) index = 0;
  return parts[index];
}

void World::Impl::Dispatcher::Near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
  if (!pair.m_algorithm) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (TriggerPair::Takes(*o0, *o1)) {
      // Bullet frees it with the pair, into its pool when it came from there.
      void* mem = sizeof(TriggerPair) <= static_cast<size_t>(static_cast<Dispatcher&>(d).w->config.getCollisionAlgorithmPool()->getElementSize())
                      ? d.allocateCollisionAlgorithm(sizeof(TriggerPair))
                      : btAlignedAlloc(sizeof(TriggerPair), 16);
      btCollisionAlgorithmConstructionInfo ci(&d, 0);
      pair.m_algorithm = new (mem) TriggerPair(ci, static_cast<Dispatcher&>(d).w->triggerAlgorithms);
    }
  }
  defaultNearCallback(pair, d, info);
}

void World::Impl::Report() {
  auto& trigTouches = touches[0];
  auto& contTouches = touches[1];
  trigTouches.clear();
  contTouches.clear();
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const Tag* t0 = TagOf(m->getBody0());
    const Tag* t1 = TagOf(m->getBody1());
    if (!t0 || !t1) continue;
    bool trig = IsTrigger(t0) || IsTrigger(t1);
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (pt.getDistance() > (trig ? 0.0f : 0.01f)) continue;
      ColliderEntry* a = PartOf(m->getBody0(), pt.m_index0);
      ColliderEntry* b = PartOf(m->getBody1(), pt.m_index1);
      if (!a || !b || a == b) continue;
      if (trig) {
        if (a->serial > b->serial) std::swap(a, b);
        trigTouches.push_back({PairKey{a->serial, b->serial}, a, b, {}});
        continue;
      }
      Vec3 normal = ToVec(pt.m_normalWorldOnB);  // from b towards a
      Vec3 point = ToVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
      if (a->serial > b->serial) {
        std::swap(a, b);
        normal = -normal;
      }
      contTouches.push_back({PairKey{a->serial, b->serial}, a, b,
                             {point, normal, a->c, b->c, static_cast<float>(pt.getDistance())}});
    }
  }
  for (const TriggerPair* p : triggerAlgorithms) {
    if (p->touching.empty() || !TagOf(p->obj0) || !TagOf(p->obj1)) continue;
    for (const TriggerPair::Indices& i : p->touching) {
      ColliderEntry* a = PartOf(p->obj0, i.i0);
      ColliderEntry* b = PartOf(p->obj1, i.i1);
      if (!a || !b || a == b) continue;
      if (a->serial > b->serial) std::swap(a, b);
      trigTouches.push_back({PairKey{a->serial, b->serial}, a, b, {}});
    }
  }
  // By pair, each pair's points in the order the manifolds gave them.
  auto byKey = [](const Touch& x, const Touch& y) { return x.key < y.key; };
  for (int kind = 0; kind < 2; ++kind) {
    auto& list = touches[kind];
    if (list.size() > 1 && !std::is_sorted(list.begin(), list.end(), byKey))
      std::stable_sort(list.begin(), list.end(), byKey);
    auto& next = nextPairs[kind];
    next.clear();
    for (const Touch& t : list)
      if (next.empty() || next.back().key != t.key) next.push_back({t.key, t.a, t.b});
  }
  struct Event {
    bool trigger, enter;
    PairInfo pair;
  };
  std::vector<Event> events;
  // Pairs of `from` whose key `in` lacks, both sorted by key.
  auto missing = [](const std::vector<Touching>& from, const std::vector<Touching>& in, auto&& each) {
    size_t j = 0;
    for (const Touching& p : from) {
      while (j < in.size() && in[j].key < p.key) ++j;
      if (j == in.size() || in[j].key != p.key) each(p);
    }
  };
  missing(triggerPairs, nextPairs[0], [&](const Touching& p) { events.push_back({true, false, {p.a, p.b, {}}}); });
  missing(nextPairs[0], triggerPairs, [&](const Touching& p) { events.push_back({true, true, {p.a, p.b, {}}}); });
  missing(contactPairs, nextPairs[1], [&](const Touching& p) { events.push_back({false, false, {p.a, p.b, {}}}); });
  missing(nextPairs[1], contactPairs, [&](const Touching& p) {
    PairInfo info{p.a, p.b, {}};
    auto range = std::equal_range(contTouches.begin(), contTouches.end(), Touch{p.key, nullptr, nullptr, {}}, byKey);
    for (auto it = range.first; it != range.second; ++it) info.points.push_back(it->point);
    events.push_back({false, true, std::move(info)});
  });
  triggerPairs.swap(nextPairs[0]);
  contactPairs.swap(nextPairs[1]);
  if (events.empty()) return;
  std::vector<PendingCall> calls;
  for (auto& e : events) Prepare(e.trigger, e.enter, e.pair, calls);
  for (auto& c : calls) Deliver(c);
}

Vec3 World::Impl::VelocityOf(const ColliderEntry* e) {
  return e->body ? e->body->preVelocity : Vec3{};
}

void World::Impl::Prepare(bool trigger, bool enter, const PairInfo& p, std::vector<PendingCall>& out) {
  auto side = [&](ColliderEntry* self, ColliderEntry* other, bool flip) {
    std::vector<GameObject*> targets{&self->c->gameObject()};
    // A collider below its body reports to its own object and to the body's; on the same object it
    // reports once.
    if (self->body && &self->body->rb->gameObject() != targets[0]) targets.push_back(&self->body->rb->gameObject());
    Collision col;
    if (!trigger) {
      col.collider = other->c;
      col.gameObject = &other->c->gameObject();
      col.rigidbody = other->body ? other->body->rb : nullptr;
      col.transform = col.rigidbody ? &col.rigidbody->transform() : &other->c->transform();
      if (enter) {
        // Seen from self: moving at (0, -5, 0) into a static collider gives (0, 5, 0).
        col.relativeVelocity = VelocityOf(other) - VelocityOf(self);
        for (ContactPoint cp : p.points) {
          if (flip) cp.normal = -cp.normal;
          cp.thisCollider = self->c;
          cp.otherCollider = other->c;
          col.contacts.push_back(cp);
        }
      }
    }
    for (GameObject* g : targets) out.push_back({trigger, enter, Ref<Collider>(self->c), Ref<Collider>(other->c), Ref<GameObject>(g), col});
  };
  side(p.a, p.b, false);
  side(p.b, p.a, true);
}

void World::Impl::Deliver(PendingCall& c) {
  GameObject* g = c.target.get();
  Collider* other = c.other.get();
  // Checked at delivery, since earlier callbacks may have destroyed or deactivated either side.
  if (!g || !other || !c.self.get() || !g->activeInHierarchy()) return;
  std::vector<Ref<Component>> comps;
  // Handlers may add or remove components, so the loop below walks a snapshot.
  for (auto& comp : g->components()) comps.emplace_back(comp.get());
  for (auto& r : comps) {
    Component* comp = r.get();
    if (!comp) continue;
    if (c.trigger) {
      if (c.enter) comp->OnTriggerEnter(*other);
      else comp->OnTriggerExit(*other);
    } else {
      Collision copy = c.collision;
      if (c.enter) comp->OnCollisionEnter(copy);
      else comp->OnCollisionExit(copy);
    }
  }
}

void World::Impl::ForgetPairs(uint64_t serial) {
  for (auto* pairs : {&triggerPairs, &contactPairs})
    std::erase_if(*pairs, [serial](const Touching& p) { return p.key.a == serial || p.key.b == serial; });
}

}  // namespace engine::physics_detail

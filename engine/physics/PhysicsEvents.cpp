#include "engine/physics/PhysicsInternal.h"

#include "engine/core/GameObject.h"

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

void World::Impl::Report() {
  std::map<PairKey, PairInfo> triggers, contacts;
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
      Vec3 normal = ToVec(pt.m_normalWorldOnB);  // from b towards a
      Vec3 point = ToVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
      if (a->serial > b->serial) {
        std::swap(a, b);
        normal = -normal;
      }
      auto& map = trig ? triggers : contacts;
      auto [it, fresh] = map.try_emplace(PairKey{a->serial, b->serial}, PairInfo{a, b, {}});
      if (!trig) it->second.points.push_back({point, normal, a->c, b->c, static_cast<float>(pt.getDistance())});
      (void)fresh;
    }
  }
  struct Event {
    bool trigger, enter;
    PairInfo pair;
  };
  std::vector<Event> events;
  for (auto& [k, p] : triggerPairs)
    if (!triggers.count(k)) events.push_back({true, false, p});
  for (auto& [k, p] : triggers)
    if (!triggerPairs.count(k)) events.push_back({true, true, p});
  for (auto& [k, p] : contactPairs)
    if (!contacts.count(k)) events.push_back({false, false, {p.a, p.b, {}}});
  for (auto& [k, p] : contacts)
    if (!contactPairs.count(k)) events.push_back({false, true, p});
  triggerPairs = std::move(triggers);
  contactPairs = std::move(contacts);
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
    if (self->body && &self->body->rb->gameObject() != targets[0]) targets.push_back(&self->body->rb->gameObject());
    Collision col;
    if (!trigger) {
      col.collider = other->c;
      col.gameObject = &other->c->gameObject();
      col.rigidbody = other->body ? other->body->rb : nullptr;
      col.transform = col.rigidbody ? &col.rigidbody->transform() : &other->c->transform();
      if (enter) {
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
  if (!g || !other || !c.self.get() || !g->activeInHierarchy()) return;
  std::vector<Ref<Component>> comps;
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
  for (auto* map : {&triggerPairs, &contactPairs})
    std::erase_if(*map, [serial](const auto& kv) { return kv.first.a == serial || kv.first.b == serial; });
}

}  // namespace engine::physics_detail

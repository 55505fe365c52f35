/*
 * Changes scene nodes and looks them up. SetActive and AddComponent alter the object first and
 * then report to the current Engine, while the static look-ups pick their matches from the objects
 * the Engine visits. Once an object is marked destroyed, both SetActive and AddComponent leave it
 * alone.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)) {}
GameObject::~GameObject() = default;

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value || destroyed_) return;
  // Read before the flag changes, so that OnActiveChanged learns the state the object had in the
  // hierarchy until now.
  bool was = activeInHierarchy_;
  activeSelf_ = value;
  if (Engine::HasCurrent()) Engine::Current().OnActiveChanged(*this, was);
}

Scene* GameObject::scene() const { return scene_; }

std::string GameObject::Path() const {
  std::string p = name;
  // Each parent goes in front: C under B under A grows from "C" to "B/C" to "A/B/C".
  for (Transform* t = transform_->parent(); t; t = t->parent()) p = t->gameObject().name + "/" + p;
  return p;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.create || destroyed_) return nullptr;
  // A request for a Transform gets the existing one instead of a second.
  if (type.type == typeid(Transform)) return transform_;
  Component* c = type.create();
  c->gameObject_ = this;
  c->type_ = &type;
  components_.emplace_back(c);
  Transform::BumpHierarchyVersion();
  if (!isTemplate_) Engine::Current().OnComponentAdded(*c);
  return c;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
  for (auto& c : components_)
    if (!c->destroyed_ && c->typeName() == typeName) return c.get();
  return nullptr;
}

void GameObject::SendMessage(std::string_view handler, const Arg& arg) {
  // A handler may add or destroy components, which could invalidate a loop over components_. The
  // Refs are collected first, and one whose target has died reads null and is skipped.
  std::vector<Ref<Component>> comps;
  for (auto& c : components_) comps.emplace_back(c.get());
  for (auto& r : comps) {
    Component* c = r.get();
    if (!c) continue;
    if (const HandlerInfo* h = c->typeInfo().FindHandler(handler)) h->call(*c, arg);
  }
}

GameObject* GameObject::Find(std::string_view n) {
  if (n.find('/') != std::string_view::npos) {
    GameObject* g = FindByPath(n);
    return g && g->activeInHierarchy() ? g : nullptr;
  }
  GameObject* found = nullptr;
  Engine::Current().ForEachObject(
      [&](GameObject& o) {
        // Testing found keeps the first match visited when several objects share the name.
        if (!found && o.name == n) found = &o;
      },
      false);
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
  GameObject* found = nullptr;
  Engine::Current().ForEachObject(
      [&](GameObject& o) {
        if (!found && o.tag == t) found = &o;
      },
      false);
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
  std::vector<GameObject*> out;
  Engine::Current().ForEachObject(
      [&](GameObject& o) {
        if (o.tag == t) out.push_back(&o);
      },
      false);
  return out;
}

}  // namespace engine

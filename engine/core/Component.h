// Base of everything attached to a GameObject. The engine drives it through the virtual
// callbacks below; a type overrides only those it needs.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& o) : Object(o), enabled_(o.enabled_), type_(o.type_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const TypeInfo& typeInfo() const { return *type_; }
  const std::string& typeName() const { return type_->name; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  template <typename T> T* GetComponent() const;
  template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T> T* GetComponentInParent() const;
  template <typename T> std::vector<T*> GetComponents() const;
  template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  bool CompareTag(std::string_view tag) const;
  void SendMessage(std::string_view handler, const Arg& arg = {});

  // Lifecycle.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // App events.
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}
  // Physics events; they reach disabled components too.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(Collision& /*collision*/) {}
  virtual void OnCollisionExit(Collision& /*collision*/) {}

  // Routines stop when the object is deactivated or destroyed.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  // Delayed calls count game time, fire while the object is inactive and die with the component.
  void Invoke(std::string_view handler, float delay);
  void Invoke(std::function<void()> fn, float delay, std::string_view name = {});
  void InvokeRepeating(std::string_view handler, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(std::string_view handler);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view handler) const;

 private:
  friend class Engine;
  friend class GameObject;
  friend class SceneBuilderImpl;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  const TypeInfo* type_ = nullptr;
  // Engine bookkeeping.
  bool awoken_ = false;
  bool onEnabled_ = false;  // OnEnable delivered, OnDisable not yet
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  bool hasRoutines_ = false;
  bool hasInvokes_ = false;
};

template <typename T>
TypeInfo& TypeRegistry::Of() {
  static TypeInfo* info = [] {
    auto* t = new TypeInfo();
    t->name = typeid(T).name();
    t->type = typeid(T);
    t->priority = ExecutionOrderOf<T>();
    if constexpr (!std::is_abstract_v<T>) {
      t->create = [] { return static_cast<Component*>(new T()); };
      if constexpr (std::is_copy_constructible_v<T>)
        t->clone = [](const Component& c) { return static_cast<Component*>(new T(static_cast<const T&>(c))); };
    }
    t->hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    t->hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    t->hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    return t;
  }();
  return *info;
}

}  // namespace engine

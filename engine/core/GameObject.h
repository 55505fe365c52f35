// A named node of a scene: tag, layer, active flag, a Transform and components.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// Owns its components and answers typed queries over them and over the Transform tree. Copying is
// disabled because the components point back to this one object.
class GameObject final : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  // Dereferences without a check, so transform_ must have been set before the first call; the
  // constructor leaves it null.
  Transform& transform() const { return *transform_; }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);
  bool CompareTag(std::string_view t) const { return tag == t; }
  Scene* scene() const;
  bool isTemplate() const { return isTemplate_; }
  // The names from the scene root joined by '/'.
  std::string Path() const;

  template <typename T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(TypeRegistry::Of<T>()));
  }
  // Returns null when the type has no create function or this object is destroyed. The caller gets
  // a borrowed pointer, since components_ holds the ownership.
  Component* AddComponent(const TypeInfo& type);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <typename T>
  T* GetComponent() const {
    // The dynamic_cast lets a base class or interface match too, and the earliest added match
    // wins. Components marked destroyed can still sit in the list, hence the test before the cast.
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    // An inactive object ends the search for its whole subtree, not just for itself. Templates are
    // exempt from the active test, so their parts can be found without includeInactive.
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
    // Depth first: the object itself, then each child with all its descendants before the next
    // child. With children A and B, a match below A is returned before one on B.
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : transform_->children())
      if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    // One vector is passed down the recursion, so results are appended in the same depth-first
    // order without merging lists per level.
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <typename T>
  T* GetComponentInParent() const {
    // Starts at this object, so its own component wins over a parent's. Active flags are not
    // looked at.
    for (Transform* t = transform_; t; t = t->parent())
      if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  // Compares the type name for equality, so unlike the template version it does not find a derived
  // type by the name of its base.
  Component* GetComponent(std::string_view typeName) const;

  // Calls the handler of that name on every component that registered one; silent otherwise.
  void SendMessage(std::string_view handler, const Arg& arg = {});

  // Look-ups over the loaded scenes, in stable scene order.
  static GameObject* Find(std::string_view name);  // active objects only
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class Engine;
  friend class Transform;
  friend class SceneBuilderImpl;
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* child : transform_->children()) child->gameObject().CollectInChildren<T>(out, includeInactive);
  }

  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;  // set on roots and children alike
  // The object's own switch, as set by SetActive. activeInHierarchy_ is held separately and starts
  // false, so a new object does not count as active in a scene merely because this is true.
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool isTemplate_ = false;
  bool destroyed_ = false;
  size_t poolIndex_ = 0;
};

// These bodies need the complete GameObject, so they stand after the class rather than beside
// their declarations in Component.
template <typename T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool inc) const { return gameObject_->GetComponentInChildren<T>(inc); }
template <typename T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <typename T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <typename T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const { return gameObject_->GetComponentsInChildren<T>(inc); }

}  // namespace engine

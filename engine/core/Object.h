// Identity of engine objects and the Ref<T> handle that reads null once its target is gone.
#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

struct LifeToken {
  bool alive = true;
};

class Object {
 public:
  Object() : life_(std::make_shared<LifeToken>()) {}
  // A copy is a new object: it never shares the original's identity.
  Object(const Object&) : life_(std::make_shared<LifeToken>()) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { life_->alive = false; }

  bool alive() const { return life_->alive; }
  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

 private:
  friend class Engine;
  void MarkDead() { life_->alive = false; }


  std::shared_ptr<LifeToken> life_;
};

// A handle to a GameObject or Component. It never owns its target and reads as null once the
// target is destroyed or its scene is unloaded.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), life_(p ? p->lifeToken() : nullptr) {}
  Ref(T& p) : ptr_(&p), life_(p.lifeToken()) {}
  template <typename U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) : ptr_(o.get()), life_(ptr_ ? o.lifeToken() : nullptr) {}

  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }

  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }

  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }
  void Reset() { ptr_ = nullptr; life_.reset(); }

  // Cast to a derived type; null when the target is not one.
  template <typename U>
  Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(get())); }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

}  // namespace engine

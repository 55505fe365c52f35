// Position, rotation and scale of a GameObject relative to its parent, and the hierarchy.
#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
 public:
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { Store(localPosition_, p); Changed(kPoseChanged); }
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) { Store(localRotation_, q.Normalized()); Changed(kPoseChanged); }
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { Store(localScale_, s); Changed(kPoseChanged); }

  // The world position and rotation are worked out on the first reading by the walk up the parents
  // (TransformPoint, the product of the rotations) and kept, bit for bit, until a local pose on that walk
  // or the chain itself changes.
  Vec3 position() const {
    if (!parent_) return localPosition_;
    return (cached_ & kCachedPosition) ? worldPosition_ : WorkOutPosition();
  }
  void SetPosition(Vec3 p);
  Quat rotation() const {
    if (!parent_) return localRotation_;
    return (cached_ & kCachedRotation) ? worldRotation_ : WorkOutRotation();
  }
  void SetRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
  Vec3 lossyScale() const;
  void SetPositionAndRotation(Vec3 p, Quat q);

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  void SetForward(Vec3 f) { SetRotation(Quat::LookRotation(f)); }

  Vec3 TransformPoint(Vec3 p) const;
  Vec3 InverseTransformPoint(Vec3 p) const;
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return rotation().Inverse() * d; }
  Vec3 TransformVector(Vec3 v) const;
  Vec3 InverseTransformVector(Vec3 v) const;

  void LookAt(Vec3 worldPosition, Vec3 worldUp = Vec3::up());
  void LookAt(const Transform& target, Vec3 worldUp = Vec3::up()) { LookAt(target.position(), worldUp); }
  void RotateAround(Vec3 point, Vec3 axis, float degrees);
  void Rotate(Vec3 eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(Vec3 axis, float degrees, Space relativeTo = Space::Self);
  void Translate(Vec3 delta, Space relativeTo = Space::Self);

  // Hierarchy. worldPositionStays keeps the world pose; otherwise the local values are kept.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // A child by name or by a path of names joined by '/'; inactive children included.
  Transform* Find(std::string_view path) const;
  Transform& root();
  bool IsChildOf(const Transform& other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  // Bumped on every change of the local pose; lets physics notice teleports.
  unsigned version() const { return version_; }

  // What changed since the engine last handed this transform to its change walk (see
  // Engine::TakeChangedTransforms): the local pose, the parent, or both. Descendants are not marked:
  // a consumer walks the subtree of each changed transform.
  static constexpr uint8_t kPoseChanged = 1, kParentChanged = 2;
  // Bumped whenever any object changes parent or gains or loses a component, in any engine: what
  // a cache found by walking up the hierarchy (a UI object's canvas) stays true while it holds.
  static uint64_t hierarchyVersion() { return hierarchyVersion_; }
  static void BumpHierarchyVersion() { ++hierarchyVersion_; }
  uint8_t pendingChanges() const { return changes_; }
  // Forgets the pending changes, for a module that wrote the pose itself and needs no notice of it.
  void DiscardPendingChanges();

 private:
  friend class Engine;
  friend class GameObject;
  friend class SceneBuilderImpl;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  unsigned version_ = 0;
  static inline uint64_t hierarchyVersion_ = 1;
  uint8_t changes_ = 0;
  // The world pose kept since its reading (see position()). A reading fills it in, so like the rest of
  // the object model it is for the main thread only (no worker thread reads transforms). cached_ is
  // never 0 on a transform with anything kept below it (kBelow marks those that keep nothing
  // themselves), so that forgetting a subtree stops where nothing was kept.
  static constexpr uint8_t kCachedPosition = 1, kCachedRotation = 2, kBelow = 4;
  mutable uint8_t cached_ = 0;
  uint32_t changeSlot_ = 0;  // index in the engine's list while changes_ is set
  mutable Vec3 worldPosition_;
  mutable Quat worldRotation_;

  Vec3 WorkOutPosition() const;
  Quat WorkOutRotation() const;
  void Keep(uint8_t what) const;
  // Drops what this transform and everything below it keep; for every change of a local pose or of
  // the chain.
  void Forget() {
    if (cached_) ForgetSubtree();
  }
  void ForgetSubtree();
  // Writes a local value; what is kept goes only when its bits change, so a body standing still keeps
  // its pose and that of all it carries.
  template <typename T>
  void Store(T& field, const T& value) {
    if (std::memcmp(&field, &value, sizeof value) == 0) return;
    field = value;
    Forget();
  }

  void Changed(uint8_t what) {
    ++version_;
    if ((changes_ & what) != what) NoteChange(what);
  }
  void NoteChange(uint8_t what);
};

}  // namespace engine

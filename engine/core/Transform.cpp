#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Divides per axis, giving 0 where the scale is almost zero instead of infinity: (4, 3, 5) by (2,
// 0, 1) gives (2, 0, 5). A coordinate along a flattened axis cannot be recovered.
Vec3 SafeInverseScale(Vec3 v, Vec3 s) {
  auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; };
  return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}
}  // namespace

Vec3 Transform::TransformPoint(Vec3 p) const {
  // Scale, then rotate, then translate: unrotated at (1, 0, 0) with scale 2, the point (1, 0, 0)
  // becomes (3, 0, 0) in the parent's space.
  Vec3 local = localPosition_ + localRotation_ * Vec3::Scale(localScale_, p);
  return parent_ ? parent_->TransformPoint(local) : local;
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
  // Ancestors are undone first, from the root down, then this transform's own steps in reverse
  // order.
  Vec3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  return SafeInverseScale(localRotation_.Inverse() * (inParent - localPosition_), localScale_);
}

// Like TransformPoint but without the translation, so the result depends on rotation and scale
// alone.
Vec3 Transform::TransformVector(Vec3 v) const {
  Vec3 local = localRotation_ * Vec3::Scale(localScale_, v);
  return parent_ ? parent_->TransformVector(local) : local;
}

Vec3 Transform::InverseTransformVector(Vec3 v) const {
  Vec3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
  return SafeInverseScale(localRotation_.Inverse() * inParent, localScale_);
}

Vec3 Transform::WorkOutPosition() const {
  worldPosition_ = parent_->TransformPoint(localPosition_);
  Keep(kCachedPosition);
  return worldPosition_;
}

Quat Transform::WorkOutRotation() const {
  worldRotation_ = parent_->rotation() * localRotation_;
  Keep(kCachedRotation);
  return worldRotation_;
}

void Transform::Keep(uint8_t what) const {
  const bool keptNothing = cached_ == 0;
  cached_ |= what;
  if (keptNothing)
    for (const Transform* t = parent_; t && !t->cached_; t = t->parent_) t->cached_ = kBelow;
}

void Transform::ForgetSubtree() {
  cached_ = 0;
  for (Transform* c : children_) c->Forget();
}

void Transform::SetPosition(Vec3 p) {
  Store(localPosition_, parent_ ? parent_->InverseTransformPoint(p) : p);
  Changed(kPoseChanged);
}

void Transform::SetRotation(Quat q) {
  Store(localRotation_, (parent_ ? parent_->rotation().Inverse() * q : q).Normalized());
  Changed(kPoseChanged);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  // Multiplies scales per axis and ignores rotations, so it is only approximate under a rotated
  // parent with uneven scale.
  for (Transform* t = parent_; t; t = t->parent_) s = Vec3::Scale(s, t->localScale_);
  return s;
}

void Transform::LookAt(Vec3 worldPosition, Vec3 worldUp) {
  Vec3 dir = worldPosition - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it was.
  if (dir.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quat::LookRotation(dir, worldUp));
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat q = Quat::AngleAxis(degrees, axis);
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::Rotate(Vec3 e, Space relativeTo) {
  Quat q = Quat::Euler(e);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * q);
  else SetRotation(q * rotation());
}

void Transform::Rotate(Vec3 axis, float degrees, Space relativeTo) {
  Quat q = Quat::AngleAxis(degrees, axis);
  if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * q);
  else SetRotation(q * rotation());
}

void Transform::Translate(Vec3 d, Space relativeTo) {
  // TransformDirection applies rotation only, so scale does not stretch the distance moved.
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(d) : d));
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

Transform* Transform::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->gameObject().name != head) continue;
    if (slash == std::string_view::npos) return c;
    // A failed branch does not end the search: with two children named "Body", "Body/Wheel" is
    // still found when only the second has a "Wheel".
    if (Transform* r = c->Find(path.substr(slash + 1))) return r;
  }
  return nullptr;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

// A transform counts as a child of itself, so SetParent also refuses to make an object its own
// parent.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  // With neither parent nor scene, the search runs over its own children, where it cannot be
  // found, and the result is 0.
  const auto& list = parent_ ? parent_->children_ : gameObject().scene() ? gameObject().scene()->roots : children_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  std::vector<Transform*>* list = parent_ ? &parent_->children_ : gameObject().scene() ? &gameObject().scene()->roots : nullptr;
  if (!list) return;
  auto it = std::find(list->begin(), list->end(), this);
  if (it == list->end()) return;
  list->erase(it);
  // The index applies to the list after removal: moving A to 1 in [A, B, C] gives [B, A, C]. Too
  // large an index means last.
  index = std::clamp(index, 0, static_cast<int>(list->size()));
  list->insert(list->begin() + index, this);
}

void Transform::NoteChange(uint8_t what) {
  if (changes_ == 0) {
    // Returns before any bit is set, so a later change, once an engine exists, still gets queued.
    if (!Engine::HasCurrent()) return;
    Engine::Current().QueueChangedTransform(*this);
  }
  changes_ |= what;
}

void Transform::DiscardPendingChanges() {
  if (changes_ == 0) return;
  // Must come before the bits are cleared, since changeSlot_ is valid only while changes_ is set.
  if (Engine::HasCurrent()) Engine::Current().UnqueueChangedTransform(*this);
  changes_ = 0;
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
  GameObject& obj = gameObject();
  bool wasActive = obj.activeInHierarchy();
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();

  if (parent_) std::erase(parent_->children_, this);
  else if (obj.scene_) std::erase(obj.scene_->roots, this);
  parent_ = newParent;
  Forget();
  BumpHierarchyVersion();
  Scene* scene = newParent ? newParent->gameObject().scene_ : obj.scene_;
  if (newParent) newParent->children_.push_back(this);
  else if (scene) scene->roots.push_back(this);
  struct SetScene {
    static void Go(Transform* t, Scene* s) {
      t->gameObject().scene_ = s;
      for (Transform* c : t->children_) Go(c, s);
    }
  };
  SetScene::Go(this, scene);

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
    Store(localScale_, SafeInverseScale(worldScale, ps));
  }
  Changed(kPoseChanged | kParentChanged);
  if (Engine::HasCurrent()) Engine::Current().OnParentChanged(obj, wasActive);
}

}  // namespace engine

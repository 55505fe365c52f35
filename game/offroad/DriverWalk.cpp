/*
 * Puts the driver on foot beside his vehicle and walks him by a screen stick or the input axes.
 * Update looks for the driver each frame until StepOut has dealt with him, then turns the stick's
 * vector into movement relative to the camera. The walk lasts until the driver gets a parent
 * transform again. The stick is a component on the same object and takes its value from a pointer
 * or from Heading.
 */
#include "game/offroad/DriverWalk.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"

namespace {

engine::Ref<DriverWalk>& Walker() {
  static engine::Ref<DriverWalk> walker;
  return walker;
}
// Empties the shared reference between runs, so a new engine does not start with the last one's
// walker.
const bool kResetWalker = (engine::RunStatics::Register([] { Walker() = {}; }), true);

// Touches in the Ended or Canceled phase are still listed although the finger is gone, so they do
// not count.
bool AnyPointerDown() {
  for (int i = 0, n = engine::Input::touchCount(); i < n; ++i) {
    engine::TouchPhase p = engine::Input::GetTouch(i).phase;
    if (p != engine::TouchPhase::Ended && p != engine::TouchPhase::Canceled) return true;
  }
  return engine::Input::GetMouseButton(0);
}

engine::Animator* AnimatorOf(engine::GameObject* g) { return g ? g->GetComponentInChildren<engine::Animator>() : nullptr; }

}  // namespace

// ---- the stick

void WalkJoystick::Reflect(engine::TypeBuilder<WalkJoystick>& t) {
  ReflectSelectable(t);
  t.Field("radius", &WalkJoystick::radius)
      .Field("knob", &WalkJoystick::knob)
      .Field("knobTravel", &WalkJoystick::knobTravel)
      .Handler("Heading", &WalkJoystick::Heading).Handler("Release", &WalkJoystick::Release);
}

engine::Vec2 WalkJoystick::value() const { return value_; }

// Degrees run clockwise from straight up: 0 gives (0, 1) and 90 gives (1, 0), both at full push.
// The scripted flag keeps Update from clearing the value when a finger lifts.
void WalkJoystick::Heading(float degrees) {
  float r = degrees * engine::kDeg2Rad;
  value_ = {std::sin(r), std::cos(r)};
  scripted_ = true;
}

void WalkJoystick::Release() {
  scripted_ = false;
  if (!held_) value_ = {};
}

void WalkJoystick::OnPointerDown(engine::Vec2 p) {
  held_ = true;
  OnDrag(p);
}

// The offset from the rect's centre is cut to the radius and divided by it, so its length stays
// within 1: with radius 100, a pointer 50 to the right gives (0.5, 0) and one 150 to the right
// gives (1, 0). The lower limit of 1 on the radius avoids a division by zero.
void WalkJoystick::OnDrag(engine::Vec2 p) {
  held_ = true;
  engine::Vec2 c;
  if (const auto* rect = GetComponent<engine::RectTransform>()) {
    engine::Rect r = rect->screenRect();
    c = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  }
  engine::Vec2 d{p.x - c.x, p.y - c.y};
  float len = std::sqrt(d.x * d.x + d.y * d.y);
  float full = std::max(radius, 1.0f);
  if (len > full) d = {d.x * full / len, d.y * full / len};
  value_ = {d.x / full, d.y / full};
}

void WalkJoystick::OnDisable() {
  held_ = scripted_ = false;
  value_ = {};
}

void WalkJoystick::Update() {
  // The release is noticed here, once no touch or mouse button is down.
  if (held_ && !AnyPointerDown()) {
    held_ = false;
    if (!scripted_) value_ = {};
  }
  if (engine::GameObject* k = knob.get())
    if (auto* rect = k->GetComponent<engine::RectTransform>()) rect->anchoredPosition = value_ * knobTravel;
}

// ---- the walk

void DriverWalk::Reflect(engine::TypeBuilder<DriverWalk>& t) {
  t.Field("view", &DriverWalk::view).Field("speed", &DriverWalk::speed);
}

bool DriverWalk::IsWalking() {
  DriverWalk* w = Walker().get();
  return w && w->out_ && w->isActiveAndEnabled();
}

// False means only that no driver exists yet; true means the matter is settled, and out_ tells
// whether he left his seat. As driver_ is set before the door is looked up, a missing door step is
// reported once and not every frame.
bool DriverWalk::StepOut() {
  engine::GameObject* d = engine::GameObject::FindWithTag("Driver");
  if (!d) return false;  // the vehicle is made by the spawner's start; tried again next frame
  driver_ = d;
  // Must be read before the driver is detached below, which cuts the way to the vehicle.
  engine::Transform* vehicle = d->transform().parent();
  engine::Transform* step = vehicle ? vehicle->Find("DoorStep") : nullptr;
  if (!step) {
    engine::Log::Error("DriverWalk: the driver's vehicle has no \"DoorStep\"; the driver stays in his seat");
    out_ = false;
    return true;
  }
  d->transform().SetParent(nullptr, true);
  d->transform().SetPosition(step->position());
  d->transform().SetRotation(step->rotation());
  auto* box = d->GetComponent<engine::BoxCollider>();
  if (!box) box = d->AddComponent<engine::BoxCollider>();
  box->size = {0.6f, 1.8f, 0.6f};
  // Half the height of 1.8, so the box begins at the driver's origin and reaches upward.
  box->center = {0, 0.9f, 0};
  box->isTrigger = true;
  box->SetEnabled(true);
  auto* body = d->GetComponent<engine::Rigidbody>();
  if (!body) body = d->AddComponent<engine::Rigidbody>();
  // Update moves him by writing his position, so forces and gravity must not move him as well.
  body->isKinematic = true;
  body->useGravity = false;
  if (engine::Animator* a = AnimatorOf(d)) a->Play("Stand");
  out_ = true;
  Walker() = this;
  return true;
}

void DriverWalk::SetWalking(bool walking) {
  // Update calls this every frame; the animator hears only of changes.
  if (walking == walking_) return;
  walking_ = walking;
  if (engine::Animator* a = AnimatorOf(driver_.get())) a->SetBool("walking", walking);
}

void DriverWalk::Update() {
  if (!driver_ && !StepOut()) return;
  engine::GameObject* d = driver_.get();
  if (!out_ || !d) return;
  // Seated by the door (a child of the vehicle again): the walk is over.
  if (d->transform().parent()) {
    out_ = false;
    SetWalking(false);
    return;
  }
  engine::Vec2 stick;
  if (auto* j = GetComponent<WalkJoystick>()) stick = j->value();
  if (stick.x == 0 && stick.y == 0)
    stick = {engine::Input::GetAxisRaw("Horizontal"), engine::Input::GetAxisRaw("Vertical")};
  // Both axes pressed give (1, 1), of length 1.41; the cap keeps a diagonal from being faster.
  float push = std::min(1.0f, std::sqrt(stick.x * stick.x + stick.y * stick.y));
  if (push < 0.05f) {
    SetWalking(false);
    return;
  }
  engine::Vec3 fwd{0, 0, 1}, right{1, 0, 0};
  // With no camera, or one looking almost straight up or down, the flattened forward has no usable
  // direction and the world axes serve instead.
  if (engine::GameObject* cam = view.get()) {
    engine::Vec3 f = cam->transform().forward();
    f.y = 0;
    float n = std::sqrt(f.x * f.x + f.z * f.z);
    if (n > 1e-3f) {
      fwd = {f.x / n, 0, f.z / n};
      right = {fwd.z, 0, -fwd.x};
    }
  }
  engine::Vec3 dir = fwd * stick.y + right * stick.x;
  float n = std::sqrt(dir.x * dir.x + dir.z * dir.z);
  if (n < 1e-4f) return;
  // Only the direction is kept, as push already carries the strength; otherwise a half-pushed
  // stick would move at a quarter of the speed.
  dir = dir * (1.0f / n);
  float step = speed * push * engine::Time::deltaTime();
  d->transform().SetPosition(d->transform().position() + dir * step);
  d->transform().SetRotation(engine::Quat::LookRotation(dir));
  SetWalking(true);
}

// Stops the animation only; IsWalking turns false through its own enabled check.
void DriverWalk::OnDisable() { SetWalking(false); }

/*
 * A press sets the pointer hold, and each Update keeps it only while a touch that has not ended,
 * or the held mouse button, is over the button; after that only a new press sets it again.
 */
#include "engine/vehicle/TouchButton.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Without a rectangle, a pointer anywhere counts as over.
bool PointerOver(const RectTransform* rect, Vec2 p) { return !rect || rect->ContainsScreenPoint(p); }

}  // namespace

void TouchButton::OnPointerDown(Vec2) { pointerHeld_ = true; }

void TouchButton::Update() {
  if (!pointerHeld_) return;
  const RectTransform* rect = GetComponent<RectTransform>();
  bool over = false;
  for (int i = 0, n = Input::touchCount(); i < n && !over; ++i) {
    Touch t = Input::GetTouch(i);
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) over = PointerOver(rect, t.position);
  }
  if (!over && Input::GetMouseButton(0)) over = PointerOver(rect, Input::mousePosition());
  pointerHeld_ = over;
}

}  // namespace engine

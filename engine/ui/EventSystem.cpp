/*
 * Keeps one press record per pointer, from Down through Drag to Up, and passes calls to the
 * control that was under the pointer at the start. Step reads the touches first, then the left
 * mouse button, which goes through the same three functions under its own key. Moves and releases
 * without a record are dropped.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/ui/UI.h"

namespace engine {

namespace {

void Down(EventSystemState& s, int pointer, Vec2 pos) {
  Selectable* target = UI::SelectableAt(pos);
  // Recorded even for a null target, so sliding onto a control later neither drags nor clicks it.
  s.presses[pointer] = {Ref<Selectable>(target), pos};
  if (target && target->IsInteractable()) target->OnPointerDown(pos);
}

void Drag(EventSystemState& s, int pointer, Vec2 pos) {
  auto it = s.presses.find(pointer);
  if (it == s.presses.end() || it->second.last == pos) return;
  it->second.last = pos;
  Selectable* target = it->second.target.get();
  if (target && target->IsInteractable()) target->OnDrag(pos);
}

void Up(EventSystemState& s, int pointer, Vec2 pos, bool click) {
  auto it = s.presses.find(pointer);
  if (it == s.presses.end()) return;
  // Copied and erased before the click, so the record is already gone when the control's calls
  // run.
  Ref<Selectable> target = it->second.target;
  s.presses.erase(it);
  if (!click || !target || !target->IsInteractable()) return;
  if (UI::SelectableAt(pos) == target.get()) target->OnPointerClick(pos);
}

}  // namespace

void EventSystemState::Step() {
  int n = Input::touchCount();
  for (int i = 0; i < n; ++i) {
    Touch t = Input::GetTouch(i);
    switch (t.phase) {
      case TouchPhase::Began: Down(*this, t.fingerId, t.position); break;
      case TouchPhase::Moved: Drag(*this, t.fingerId, t.position); break;
      case TouchPhase::Stationary: break;
      case TouchPhase::Ended: Up(*this, t.fingerId, t.position, true); break;
      case TouchPhase::Canceled: Up(*this, t.fingerId, t.position, false); break;
    }
  }
  // A mouse press that comes with a touch is the touch itself, simulated; the touch is handled above.
  Vec2 mouse = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) {
    // While a touch is present no new mouse record is made, which leaves Drag and Up nothing to
    // act on for that press.
    if (n == 0) Down(*this, kMousePointer, mouse);
  } else if (Input::GetMouseButton(0)) {
    Drag(*this, kMousePointer, mouse);
  }
  if (Input::GetMouseButtonUp(0)) Up(*this, kMousePointer, mouse, true);
}

}  // namespace engine

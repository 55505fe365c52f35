/*
 * Answers what lies under a screen point and presses controls. Canvases gives the roots in order,
 * CollectHits walks down each one, deriving every child's space from its parent's, and RaycastAll
 * reverses the result to put the top first. Raycast, SelectableAt and TapAt each build on the one
 * before, so they agree on what is on top.
 */
#include "engine/ui/UI.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {

// Collects the hits under a canvas's object in drawing order (bottom first).
void CollectHits(const GameObject& obj, const UiSpace& space, Vec2 point, std::vector<Graphic*>& out) {
  Rect r = space.ScreenRect();
  for (auto* g : obj.GetComponents<Graphic>())
    if (g->raycastTarget && g->isActiveAndEnabled() && r.Contains(point)) out.push_back(g);
  // Children are visited even when the point misses the parent, since they may reach outside its
  // rectangle.
  for (Transform* t : obj.transform().children()) {
    const GameObject& child = t->gameObject();
    if (!child.activeInHierarchy()) continue;
    // A switched-off canvas inside another one hides what it holds.
    if (auto* c = child.GetComponent<Canvas>(); c && !c->enabled()) continue;
    CollectHits(child, ChildSpace(space, child), point, out);
  }
}

}  // namespace

void UI::Install() {
  Input::Install();  // first, so that the input step runs before ours
  Engine& engine = Engine::Current();
  auto& s = engine.Module<EventSystemState>();
  if (s.installed) return;
  s.installed = true;
  // The hook holds the engine it was added to, so it steps that engine's state whichever one is
  // current later.
  Engine* e = &engine;
  engine.AddHook(Hook::FrameBegin, [e] { e->Module<EventSystemState>().Step(); });
}

std::vector<Canvas*> UI::Canvases() {
  std::vector<Canvas*> out;
  Engine::Current().ForEachObject(
      [&](GameObject& o) {
        if (auto* c = o.GetComponent<Canvas>(); c && c->enabled() && c->isRootCanvas()) out.push_back(c);
      },
      false);
  // Stable, so canvases with equal sortingOrder stay in the order they were found.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

std::vector<Graphic*> UI::RaycastAll(Vec2 screenPoint) {
  std::vector<Graphic*> hits;
  for (Canvas* c : Canvases()) CollectHits(c->gameObject(), CanvasSpace(*c), screenPoint, hits);
  std::reverse(hits.begin(), hits.end());
  return hits;
}

Graphic* UI::Raycast(Vec2 screenPoint) {
  auto hits = RaycastAll(screenPoint);
  return hits.empty() ? nullptr : hits.front();
}

Selectable* UI::SelectableAt(Vec2 screenPoint) {
  Graphic* top = Raycast(screenPoint);
  if (!top) return nullptr;
  // A Text inside a button leads up to that button. A disabled control is passed over, but one
  // that is merely not interactable is returned and ends the search.
  for (Transform* t = &top->transform(); t; t = t->parent())
    for (auto* s : t->gameObject().GetComponents<Selectable>())
      if (s->isActiveAndEnabled()) return s;
  return nullptr;
}

Selectable* UI::TapAt(Vec2 screenPoint) {
  Selectable* s = UI::SelectableAt(screenPoint);
  if (!s || !s->IsInteractable()) return nullptr;
  // OnPointerDown can run calls that destroy or disable the control, as a slider's onValueChanged
  // may, so it is checked again before the click.
  Ref<Selectable> keep(s);
  s->OnPointerDown(screenPoint);
  if (keep && keep->IsInteractable()) keep->OnPointerClick(screenPoint);
  return keep.get();
}

bool UI::IsPointerOverGameObject(int fingerId) {
  if (fingerId < 0) return Raycast(Input::mousePosition()) != nullptr;
  for (int i = 0, n = Input::touchCount(); i < n; ++i) {
    Touch t = Input::GetTouch(i);
    if (t.fingerId == fingerId) return Raycast(t.position) != nullptr;
  }
  return false;
}

// Takes no account of what covers obj. Each obstacle is tested here because the bool from the
// control's own Press does not say which one it met. With both controls on obj, the Button wins.
std::string UI::Press(GameObject& obj) {
  if (!obj.activeInHierarchy()) return "it is inactive";
  if (auto* b = obj.GetComponent<Button>()) {
    if (!b->enabled()) return "its Button is disabled";
    if (!b->interactable) return "the button is not interactable";
    b->Press();
    return {};
  }
  if (auto* t = obj.GetComponent<Toggle>()) {
    if (!t->enabled()) return "its Toggle is disabled";
    if (!t->interactable) return "the toggle is not interactable";
    t->Press();
    return {};
  }
  return "it has no Button";
}

}  // namespace engine

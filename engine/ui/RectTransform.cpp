#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/ui/Canvas.h"

namespace engine {

Rect UiSpace::ScreenRect() const {
  Vec2 a = ToScreen({local.x, local.y});
  Vec2 b = ToScreen({local.x + local.width, local.y + local.height});
  // A negative scale mirrors the rectangle; it still covers the same pixels.
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

UiSpace CanvasSpace(const Canvas& canvas) {
  float s = canvas.scaleFactor();
  return {{0, 0}, {s, s}, {0, 0, Screen::width() / s, Screen::height() / s}};
}

UiSpace ChildSpace(const UiSpace& parent, const GameObject& child) {
  const auto* rt = child.GetComponent<RectTransform>();
  if (!rt) return parent;
  const Rect& p = parent.local;
  Vec2 anchorSpan = rt->anchorMax - rt->anchorMin;
  Vec2 size{anchorSpan.x * p.width + rt->sizeDelta.x, anchorSpan.y * p.height + rt->sizeDelta.y};
  // The pivot sits at the anchors' reference point (between the anchors, as the pivot is between the
  // rectangle's edges), moved by anchoredPosition.
  Vec2 reference{rt->anchorMin.x + anchorSpan.x * rt->pivot.x, rt->anchorMin.y + anchorSpan.y * rt->pivot.y};
  Vec2 pivotInParent{p.x + reference.x * p.width + rt->anchoredPosition.x,
                     p.y + reference.y * p.height + rt->anchoredPosition.y};
  Vec3 s = child.transform().localScale();
  UiSpace out;
  out.origin = parent.ToScreen(pivotInParent);
  out.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
  out.local = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
  return out;
}

UiSpace UiSpaceOf(const GameObject& obj) {
  std::vector<const GameObject*> chain;  // obj first, scene root last
  for (Transform* t = &obj.transform(); t; t = t->parent()) chain.push_back(&t->gameObject());
  size_t top = chain.size();
  for (size_t i = 0; i < chain.size(); ++i)
    if (chain[i]->GetComponent<Canvas>()) top = i;
  UiSpace space;
  size_t next;
  if (top < chain.size()) {
    space = CanvasSpace(*chain[top]->GetComponent<Canvas>());
    next = top;
  } else {
    space.local = {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    next = chain.size();
  }
  while (next-- > 0) space = ChildSpace(space, *chain[next]);
  return space;
}

Rect RectTransform::rect() const { return UiSpaceOf(gameObject()).local; }
Rect RectTransform::screenRect() const { return UiSpaceOf(gameObject()).ScreenRect(); }

Canvas* RectTransform::canvas() const {
  Canvas* root = nullptr;
  for (Transform* t = &transform(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
  return root;
}

}  // namespace engine

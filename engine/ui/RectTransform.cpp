#include "engine/ui/RectTransform.h"

#include <algorithm>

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

namespace {

// The space of t, whose ancestor (or t itself) top has the space base; top null: above the root.
UiSpace SpaceDown(const Transform* t, const Transform* top, const UiSpace& base) {
  if (t == top) return base;
  return ChildSpace(SpaceDown(t->parent(), top, base), t->gameObject());
}

Canvas* OutermostCanvas(const Transform& from) {
  Canvas* root = nullptr;
  for (const Transform* t = &from; t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
  return root;
}

}  // namespace

UiSpace UiSpaceOf(const GameObject& obj) {
  const auto* rt = obj.GetComponent<RectTransform>();
  const Canvas* canvas = rt ? rt->canvas() : OutermostCanvas(obj.transform());
  if (canvas) return SpaceDown(&obj.transform(), &canvas->transform(), CanvasSpace(*canvas));
  UiSpace screen;
  screen.local = {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  return SpaceDown(&obj.transform(), nullptr, screen);
}

Rect RectTransform::rect() const { return UiSpaceOf(gameObject()).local; }
Rect RectTransform::screenRect() const { return UiSpaceOf(gameObject()).ScreenRect(); }

Canvas* RectTransform::canvas() const {
  uint64_t version = Transform::hierarchyVersion();
  if (canvasCache_.version != version) {
    canvasCache_.canvas = OutermostCanvas(transform());
    canvasCache_.version = version;
  }
  return canvasCache_.canvas;
}

}  // namespace engine

// The rectangle of a UI object, placed by anchors inside its parent's rectangle. The root canvas's
// rectangle is the whole screen in canvas units; the Transform next to a RectTransform contributes
// only its x/y scale (about the pivot, and inherited by the children). Its position is unused:
// anchoredPosition places the object. Screen rectangles are in pixels from the bottom-left corner.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  static void Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
  }

  // In the object's own units, relative to its pivot.
  Rect rect() const;
  Rect screenRect() const;
  bool ContainsScreenPoint(Vec2 screenPoint) const { return screenRect().Contains(screenPoint); }
  // The root canvas above (or on) this object; null outside any canvas. Kept until the hierarchy
  // changes anywhere (a parent or a component), so placing UI each frame does not search for it.
  Canvas* canvas() const;

 private:
  // Not copied: a copy sits in another hierarchy.
  struct CanvasCache {
    Canvas* canvas = nullptr;
    uint64_t version = 0;
    CanvasCache() = default;
    CanvasCache(const CanvasCache&) {}
    CanvasCache& operator=(const CanvasCache&) { return *this; }
  };
  mutable CanvasCache canvasCache_;
};

// How an object's own units map to screen pixels: screen = origin + scale * local point.
struct UiSpace {
  Vec2 origin;
  Vec2 scale{1, 1};
  Rect local;  // the object's rectangle in its own units

  Vec2 ToScreen(Vec2 p) const { return {origin.x + scale.x * p.x, origin.y + scale.y * p.y}; }
  Rect ScreenRect() const;
};

// The root canvas's space: the whole screen.
UiSpace CanvasSpace(const Canvas& canvas);
// The space of child, one level under the object whose space is parent; objects without a
// RectTransform take their parent's.
UiSpace ChildSpace(const UiSpace& parent, const GameObject& child);
// The space of any object, from its root canvas down (from the screen at scale 1 outside a canvas).
UiSpace UiSpaceOf(const GameObject& obj);

}  // namespace engine

// The root of a screen-space UI. It fills the screen and scales its reference resolution to the
// screen size, weighing width against height by matchWidthOrHeight (0 width, 1 height), or in
// Expand mode so the whole reference area fits (a screen of another shape gets more room, not less).
// Canvases are drawn and hit-tested in sortingOrder, then scene order; a Canvas below another one
// belongs to the outer canvas's order. Its first creation installs the UI event step.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1 };

class Canvas : public Component {
 public:
  int sortingOrder = 0;
  Vec2 referenceResolution{1920, 1080};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.5f;

  static void Reflect(TypeBuilder<Canvas>& t) {
    t.Field("sortingOrder", &Canvas::sortingOrder)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("screenMatchMode", &Canvas::screenMatchMode)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  }

  void Awake() override;

  // Screen pixels per canvas unit at the current screen size.
  float scaleFactor() const;
  // The outermost canvas this one sits in (itself when it is a root).
  Canvas* rootCanvas() const;
  bool isRootCanvas() const { return rootCanvas() == this; }
};

}  // namespace engine

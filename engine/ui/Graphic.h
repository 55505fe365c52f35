// Something a canvas draws: its colour (alpha fades it) and whether it catches taps. Image and Text
// are the two kinds.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
 public:
  Color color;
  bool raycastTarget = true;

  void SetColor(Color c) { color = c; }
  void SetAlpha(float alpha) { color.a = Clamp01(alpha); }
  float alpha() const { return color.a; }

  // Null when the object has no RectTransform (the graphic then covers its parent's rectangle).
  RectTransform* rectTransform() const;
  Rect screenRect() const;

 protected:
  template <typename T>
  static void ReflectGraphic(TypeBuilder<T>& t) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget).Handler("SetAlpha", &Graphic::SetAlpha);
  }
};

}  // namespace engine

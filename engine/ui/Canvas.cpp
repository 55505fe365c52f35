/*
 * Derives the canvas scale from the current screen size on each call, so a resize needs no notice.
 * Awake only reports a bad reference resolution; scaleFactor tests it again and falls back to 1.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/ui/UI.h"

namespace engine {

void Canvas::Awake() {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0)
    Log::Error("Canvas '{}': referenceResolution must be positive, got {} x {}; the canvas is not scaled",
               gameObject().Path(), referenceResolution.x, referenceResolution.y);
  UI::Install();
}

float Canvas::scaleFactor() const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  // Blending logarithms lets doubling and halving cancel: a screen twice as wide and half as high
  // as the reference gives 1 and -1, which at 0.5 blend to 0, a scale of 1.
  float logWidth = std::log2(Screen::width() / referenceResolution.x);
  float logHeight = std::log2(Screen::height() / referenceResolution.y);
  if (screenMatchMode == ScreenMatchMode::Expand) return std::exp2(std::min(logWidth, logHeight));
  return std::exp2(Lerp(logWidth, logHeight, matchWidthOrHeight));
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
  return root;
}

}  // namespace engine

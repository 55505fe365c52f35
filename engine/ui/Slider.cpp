/*
 * A pointer position becomes a fraction of the rectangle's width, then a value, which SetValue
 * constrains and announces only if it changed.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::Constrain(float v) const {
  if (std::isnan(v)) v = minValue;
  // minValue may be the larger end: from 10 down to 0, a value of 2.5 is in range and normalizes
  // to 0.75.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = Clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  float next = Constrain(v);
  if (next == value) return;
  value = next;
  SceneEvent event = onValueChanged;  // a call may destroy the slider
  event.Invoke(Arg(value));
}

float Slider::normalizedValue() const {
  if (Approximately(minValue, maxValue)) return 0;
  return Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * Clamp01(t)); }

void Slider::SetValueAt(Vec2 screenPoint) {
  Rect r = UiSpaceOf(gameObject()).ScreenRect();
  // An empty rectangle gives no width to divide by, so the value stays as it is.
  if (r.width <= 0) return;
  SetNormalizedValue((screenPoint.x - r.x) / r.width);
}

}  // namespace engine

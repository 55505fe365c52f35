// A value between minValue and maxValue (whole numbers only, when wholeNumbers is set). Every change
// through SetValue runs onValueChanged with the new value as the argument of calls that have none of
// their own. The player drags it left to right across its rectangle.
#pragma once
#include "engine/core/SceneEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable {
 public:
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool wholeNumbers = false;
  SceneEvent onValueChanged;

  static void Reflect(TypeBuilder<Slider>& t) {
    ReflectSelectable(t);
    t.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Handler("SetValue", &Slider::SetValue);
  }

  // Brings the value from the scene file into range, without calls.
  void Awake() override { SetValueWithoutNotify(value); }

  void SetValue(float v);
  void SetValueWithoutNotify(float v) { value = Constrain(v); }
  // 0 at minValue, 1 at maxValue.
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void OnPointerDown(Vec2 screenPoint) override { SetValueAt(screenPoint); }
  void OnDrag(Vec2 screenPoint) override { SetValueAt(screenPoint); }

 private:
  float Constrain(float v) const;
  void SetValueAt(Vec2 screenPoint);
};

}  // namespace engine

// Hints for the scene tools on how to show a component's fields: a layer picker, a range slider, a
// titled separator, a toggle drawn as a button, and a button that calls a handler. Play ignores them.
#pragma once
#include <string>

#include "engine/core/TypeInfo.h"

struct LayerMaskAttribute : engine::FieldAttribute {};

struct MinMaxRangeAttribute : engine::FieldAttribute {
  MinMaxRangeAttribute(float min, float max) : minLimit(min), maxLimit(max) {}
  float minLimit;
  float maxLimit;
};

struct SeparatorAttribute : engine::FieldAttribute {
  explicit SeparatorAttribute(std::string t = "") : title(std::move(t)) {}
  std::string title;
};

struct CustomToggleAttribute : engine::FieldAttribute {
  explicit CustomToggleAttribute(std::string t = "") : title(std::move(t)) {}
  std::string title;
};

struct InspectorButtonAttribute : engine::FieldAttribute {
  explicit InspectorButtonAttribute(std::string method, float width = 80) : MethodName(std::move(method)), ButtonWidth(width) {}
  std::string MethodName;
  float ButtonWidth;
};

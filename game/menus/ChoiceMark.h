// The look of one choice of a setting that has no marks of its own (the vibration switch): the
// image shows `chosen` while the stored int `key` equals `value`, otherwise `idle`.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"


class ChoiceMark : public engine::Component {
 public:
  std::string key;
  int value = 0;
  engine::Ref<engine::Image> image;  // its own image when unset
  std::string chosen = "ChoiceOn";
  std::string idle = "ChoiceOff";

  static void Reflect(engine::TypeBuilder<ChoiceMark>& t) {
    t.Field("key", &ChoiceMark::key)
        .Field("value", &ChoiceMark::value)
        .Field("image", &ChoiceMark::image)
        .Field("chosen", &ChoiceMark::chosen)
        .Field("idle", &ChoiceMark::idle);
  }

  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }
  void Refresh();
};


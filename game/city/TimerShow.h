// A stand-alone countdown label: counts its minutes and seconds down while the city level is ready,
// with the decorative sub-second counter beside it, and nothing happens when it reaches zero.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
template <typename T>
class TypeBuilder;
}  // namespace engine

class TimerShow : public engine::Component {
 public:
  float seconds = 0, minutes = 0;
  float miliseconds = 0;
  engine::Ref<engine::Text> _text, _text2;

  static void Reflect(engine::TypeBuilder<TimerShow>& t);

  void Start() override;
  void Update() override;
};

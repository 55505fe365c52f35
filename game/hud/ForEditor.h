// Shows the running scene's name in the label of the scene object "name".
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace engine {
class Text;
}

class ForEditor : public engine::Component {
 public:
  engine::Ref<engine::Text> LevelNameText;

  static void Reflect(engine::TypeBuilder<ForEditor>& t);
  void Start() override;
};

// The older info box, with the link to the privacy policy.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

class InfoScript : public engine::Component {
 public:
  engine::Ref<engine::GameObject> box;     // slides in with its TweenPosition
  engine::Ref<engine::GameObject> bluebg;  // shown while the box is open

  static void Reflect(engine::TypeBuilder<InfoScript>& t);

  void Info();
  void Back();
  void privacypolicy();
};

// A button of a play scene that returns to the home menu and asks it to open the free-mode panel.
#pragma once
#include "engine/core/Component.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

class ExtraCoin : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<ExtraCoin>& t);

  void FreeModeForCoin();
};

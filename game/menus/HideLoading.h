// A loading overlay that hides itself 7 s of game time after its first physics step while shown.
#pragma once
#include "engine/core/Component.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

class HideLoading : public engine::Component {
 public:
  // True from the physics step that scheduled the hiding until the overlay is hidden.
  bool isLoadingON = false;

  static void Reflect(engine::TypeBuilder<HideLoading>& t);

  void FixedUpdate() override;
  void HideLoadingMenu();
};

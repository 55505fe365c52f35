// The older home screen: its own coin balance "COIN" (500 on a first start) on a label, the way to
// the off-road garage and the maker's page in the store.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
template <typename T>
class TypeBuilder;
class Text;
}  // namespace engine

class UiControllerScript : public engine::Component {
 public:
  engine::Ref<engine::Text> coinlebel;

  static void Reflect(engine::TypeBuilder<UiControllerScript>& t);

  void Start() override;
  void Update() override;

  void PLAY();
  void moregames();
  void option() {}
};

// The older exit dialog: opened by its button or the back key with one of five pictures drawn at
// random; quits the app, closes, or opens another game of the maker in the store.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

class ExitControl : public engine::Component {
 public:
  int val = 0;                              // the last picture drawn, 1..5
  engine::Ref<engine::GameObject> exitbox;  // the dialog; its Image shows the picture

  static void Reflect(engine::TypeBuilder<ExitControl>& t);

  void Update() override;

  void exit();
  void yes();
  void No();
  void Download();
};

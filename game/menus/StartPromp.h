// The start splash: shown for 10 s of game time the first time its scene loads in an app run, never
// again in that run. Its two buttons only mark the splash as dealt with; they do not hide it.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

class StartPromp : public engine::Component {
 public:
  // The splash has been dealt with in this run; false again with every new engine.
  static bool startup;

  engine::Ref<engine::GameObject> splashScreen;
  float timer = 10;  // seconds left

  static void Reflect(engine::TypeBuilder<StartPromp>& t);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void Nothanks();
  void Yes_sure();
};

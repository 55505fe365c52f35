// A goal of the dinosaur levels: a trigger that carries its level's time limit and calls its
// finish action when the player's car drives in.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine {
class MeshRenderer;
}

class FinishPoint : public engine::Component {
 public:
  float minuteTimeOut = 1;
  float secondTimeOut = 0;

  static void Reflect(engine::TypeBuilder<FinishPoint>& t);

  // A missing action leaves the old one.
  void SetOnFinishAction(std::function<void()> action);
  bool hasFinishAction() const { return static_cast<bool>(onFinishAction); }

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  // The goal's meshes (its ring and beacon), cached at creation and hidden when the car arrives.
  std::vector<engine::Ref<engine::MeshRenderer>> marks_;
  std::function<void()> onFinishAction;
};

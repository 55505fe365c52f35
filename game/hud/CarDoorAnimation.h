// The HUD's door button: opens or closes the driver's door of the player's car through its
// animator's bools "opendoor" and "closedoor".
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace engine {
class Animator;
class AudioSource;
class Transform;
}  // namespace engine

class CarDoorAnimation : public engine::Component {
 public:
  engine::Ref<engine::Transform> playerCar;
  engine::Ref<engine::Animator> caranimtor;
  bool isDoorOpened = false;
  engine::Ref<engine::AudioSource> doorSound;  // optional: played at each open and close

  static void Reflect(engine::TypeBuilder<CarDoorAnimation>& t);

  void Start() override;
  // Opens a closed door and closes an open one.
  void DoorOpenAnim();
  void OpenDoorSR();
  void CloseDoorSR();

 private:
  void SetDoor(bool open);
};

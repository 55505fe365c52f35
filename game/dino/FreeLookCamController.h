// Drives the scene's free-look camera around the car by touch drags (a finger over the HUD does not
// turn it) and sets the main camera's blend: smooth in the tutorial, a cut otherwise.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine {
class CameraBrain;
class FreeLookCamera;
}  // namespace engine

class FreeLookCamController : public engine::Component {
 public:
  engine::Ref<engine::CameraBrain> brain;
  engine::Ref<engine::FreeLookCamera> freeLookCam;

  static void Reflect(engine::TypeBuilder<FreeLookCamController>& t);

  void SetPriority(int priority);
  void SetDefaultBlend();

  void Awake() override;
  void Start() override;
  void Update() override;
};

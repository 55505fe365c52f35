#include "game/dino/FreeLookCamController.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/ui/UI.h"
#include "game/city/VehicleController.h"
#include "game/shared/PrefContainer.h"

void FreeLookCamController::Reflect(engine::TypeBuilder<FreeLookCamController>& t) {
  t.Field("brain", &FreeLookCamController::brain)
      .Field("freeLookCam", &FreeLookCamController::freeLookCam)
      .Handler("SetPriority", &FreeLookCamController::SetPriority)
      .Handler("SetDefaultBlend", &FreeLookCamController::SetDefaultBlend);
}

void FreeLookCamController::Awake() {
  // A brain set in the scene wins; next comes the one on the main camera, then whichever the scene
  // search finds.
  if (!brain) {
    engine::Camera* main = engine::Camera::main();
    engine::CameraBrain* b = main ? main->GetComponent<engine::CameraBrain>() : nullptr;
    if (!b) b = engine::FindObjectOfType<engine::CameraBrain>(true);
    brain = engine::Ref<engine::CameraBrain>(b);
  }
  if (!freeLookCam) freeLookCam = engine::Ref<engine::FreeLookCamera>(GetComponent<engine::FreeLookCamera>());
  if (engine::FreeLookCamera* cam = freeLookCam.get()) {
    cam->xAxis.maxSpeed = 300;
    cam->yAxis.maxSpeed = 4;
    // With the axis names cleared, Update supplies the input values itself.
    cam->xAxis.inputAxisName.clear();
    cam->yAxis.inputAxisName.clear();
  }
  SetDefaultBlend();
}

void FreeLookCamController::SetPriority(int priority) {
  if (engine::FreeLookCamera* cam = freeLookCam.get()) cam->priority = priority;
}

void FreeLookCamController::SetDefaultBlend() {
  engine::CameraBrain* b = brain.get();
  if (!b) return;
  // The tutorial blends between cameras with an ease of 2; otherwise they cut at once. Being a
  // handler too, this can be run again when the tutorial state changes.
  if (PrefContainer::IsInTutorial()) b->defaultBlend = {engine::CameraBlendStyle::EaseInOut, 2};
  else b->defaultBlend = {engine::CameraBlendStyle::Cut, 0};
}

void FreeLookCamController::Start() {
  engine::FreeLookCamera* cam = freeLookCam.get();
  if (!cam) return;
  // The search may return inactive cars as well, so the first active one is taken.
  for (VehicleController* v : engine::FindObjectsOfType<VehicleController>(true))
    if (v->gameObject().activeInHierarchy()) {
      cam->follow = engine::Ref<engine::Transform>(&v->transform());
      cam->lookAt = engine::Ref<engine::Transform>(&v->transform());
      return;
    }
}

void FreeLookCamController::Update() {
  if (PrefContainer::IsInTutorial()) return;
  engine::FreeLookCamera* cam = freeLookCam.get();
  if (!cam) return;
  // The first finger not over the HUD; with no such finger the camera stops turning (an input kept
  // from an earlier drag would spin it for ever).
  for (int i = 0; i < engine::Input::touchCount(); ++i) {
    engine::Touch t = engine::Input::GetTouch(i);
    // A finger on the HUD is passed over, so steering with one finger still lets another turn the
    // camera.
    if (engine::UI::Raycast(t.position)) continue;
    if (t.phase == engine::TouchPhase::Moved) {
      // A move of 20 in x gives 1.0, and 20 in y gives -0.1; the minus sign reverses the vertical
      // direction.
      cam->xAxis.inputAxisValue = t.deltaPosition.x * 0.05f;
      cam->yAxis.inputAxisValue = t.deltaPosition.y * -0.005f;
    } else {
      // A finger that rests or lifts must clear the input, or the last drag would keep turning the
      // camera.
      cam->xAxis.inputAxisValue = 0;
      cam->yAxis.inputAxisValue = 0;
    }
    // Only the first finger off the HUD counts; later ones are ignored this frame.
    return;
  }
  cam->xAxis.inputAxisValue = 0;
  cam->yAxis.inputAxisValue = 0;
}

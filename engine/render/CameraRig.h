// The cinematic camera kit: virtual cameras that each compute a pose, and a brain on the real
// camera that takes the pose of the live one (the highest priority among active and enabled
// virtual cameras; the first in scene order wins a tie), cutting or blending when the live camera
// changes. A free-look camera orbits its follow target on two axes driven by input values.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"

namespace engine {

class Transform;

class VirtualCamera : public Component {
 public:
  int priority = 10;
  Ref<Transform> follow;  // none: the camera stays where its object is
  Ref<Transform> lookAt;  // none: the camera keeps its object's rotation (or follow's, when following)
  Vec3 followOffset{0, 0, 0};  // in the follow target's frame
  float fieldOfView = 60;

  static void Reflect(TypeBuilder<VirtualCamera>& t);

  // The pose the brain takes while this camera is live; computed after the frame's updates.
  virtual void ComputePose(Vec3& position, Quat& rotation);
};

struct CameraAxis {
  float value = 0;
  float maxSpeed = 300;  // units of value per second at a full input
  std::string inputAxisName;  // an input axis read each frame; "" reads none (inputAxisValue is set by code)
  float inputAxisValue = 0;
  float minValue = 0, maxValue = 360;
  bool wrap = true;

  // One frame: value moves by input × maxSpeed × dt, wrapped or clamped.
  void Update(float dt);
};

// Orbit heights and radii at the bottom (y 0), middle (y 0.5) and top (y 1) of the Y axis.
struct OrbitRig {
  float height = 1;
  float radius = 6;
};

class FreeLookCamera : public VirtualCamera {
 public:
  CameraAxis xAxis;  // degrees about the target, 0 behind it
  CameraAxis yAxis{0.5f, 2, "", 0, 0, 1, false};
  OrbitRig topRig{6, 5}, middleRig{2.5f, 7}, bottomRig{0.5f, 6};
  bool unscaledTime = false;

  static void Reflect(TypeBuilder<FreeLookCamera>& t);

  void LateUpdate() override;  // moves the axes
  void ComputePose(Vec3& position, Quat& rotation) override;
};

enum class CameraBlendStyle { Cut = 0, EaseInOut = 1 };

struct CameraBlend {
  CameraBlendStyle style = CameraBlendStyle::EaseInOut;
  float time = 2;
};

class CameraBrain : public Component {
 public:
  static constexpr int kExecutionOrder = 1000;  // after every camera and target moved
  CameraBlend defaultBlend;

  static void Reflect(TypeBuilder<CameraBrain>& t);

  VirtualCamera* activeVirtualCamera() const { return live_.get(); }
  bool isBlending() const { return blendTotal_ > 0 && blendTime_ < blendTotal_; }
  // The live camera's priority leader now, without waiting for the next frame.
  static VirtualCamera* HighestPriority();

  void LateUpdate() override;

 private:
  Ref<VirtualCamera> live_;
  Vec3 fromPos_;
  Quat fromRot_;
  float blendTime_ = 0, blendTotal_ = 0;
  bool placed_ = false;
};

}  // namespace engine

// Frame-time overlay of the device-test mode: the smoothed frame time and the frame rate.
#pragma once
#include <string>

#include "engine/core/Component.h"

class FPSDisplay : public engine::Component {
 public:
  float deltaTime = 0;  // smoothed frame time in seconds

  void Start() override;
  void Update() override;
  // The overlay's label, e.g. "16.7 ms (60 fps)".
  std::string Text() const;
};

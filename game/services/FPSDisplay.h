// Frame-time overlay of the device-test mode: the smoothed frame time and the frame rate, in red at
// the upper left of a strip 100 pixels above the bottom of the screen, over everything else. It
// draws through a canvas of its own, made under its object when it starts and shown while it is
// enabled.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

class FPSDisplay : public engine::Component {
 public:
  float deltaTime = 0;  // smoothed frame time in seconds

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // The overlay's label, e.g. "16.7 ms (60 fps)".
  std::string Text() const;
  // The label on screen (made at start).
  engine::Text* label() const { return label_.get(); }

 private:
  void Build();
  // Lays the label out for the current screen, in pixels.
  void Layout();
  engine::Ref<engine::GameObject> canvas_;
  engine::Ref<engine::Text> label_;
};

// The keyboard on the on-screen drive controls of the scene, pressed as a thumb would press them:
// up or W the gas, down or S the brake, left/right or A/D the arrow buttons (with the steering-wheel
// scheme, the wheel turned all the way), Space the handbrake. Windowed play installs it.
#pragma once

namespace app {

class KeyboardDriving {
 public:
  // Adds the step to the current engine's frame start, after the input step. Safe to call again.
  static void Install();
};

}  // namespace app

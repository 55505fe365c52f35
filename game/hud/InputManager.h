// Turns a one-finger drag into movement values for the camera listeners. Two fingers (a pinch, or a
// steering thumb plus another) report nothing, and nothing is reported while levelObjs1 is shown.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

class InputManager : public engine::Component {
 public:
  // Listeners take (xMovement, yMovement); they live for the run, so each adds and removes itself.
  inline static engine::Event<float, float> MouseMoved;

  float _xMovement = 0;  // horizontal pixels of the last frame's drag × the frame time
  float _yMovement = 0;  // vertical pixels of the last frame's drag
  engine::Ref<engine::GameObject> levelObjs1;

  static void Reflect(engine::TypeBuilder<InputManager>& t);

  static void OnMouseMoved(float xmovement, float ymovement) { MouseMoved.Invoke(xmovement, ymovement); }

  void Update() override;
};

#include "game/hud/InputManager.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"

void InputManager::Reflect(engine::TypeBuilder<InputManager>& t) {
  t.Field("_xMovement", &InputManager::_xMovement)
      .Field("_yMovement", &InputManager::_yMovement)
      .Field("levelObjs1", &InputManager::levelObjs1);
}

void InputManager::Update() {
  if (engine::Input::touchCount() != 1) return;
  if (levelObjs1 && levelObjs1->activeInHierarchy()) return;
  const engine::Touch touch = engine::Input::GetTouch(0);
  _xMovement = touch.deltaPosition.x * engine::Time::deltaTime();
  _yMovement = touch.deltaPosition.y;
  OnMouseMoved(_xMovement, _yMovement);
}

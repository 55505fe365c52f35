#include "game/hud/CameraTumble.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/hud/EditorFieldAttributes.h"

void CameraTumble::Reflect(engine::TypeBuilder<CameraTumble>& t) {
  t.Field("tumbleSensitivity", &CameraTumble::tumbleSensitivity)
      .Attribute<MinMaxRangeAttribute>(0.0f, 5.0f)
      .Field("pivotPoint", &CameraTumble::pivotPoint)
      .Field("naturalMotion", &CameraTumble::naturalMotion);
}

void CameraTumble::Start() {
  engine::Transform& cam = transform();
  engine::Transform* formerParent = cam.parent();
  engine::GameObject* holder = engine::Engine::Current().CreateGameObject("camParent");
  holder->transform().SetPosition(pivotPoint ? pivotPoint->position() : cam.position());
  holder->transform().SetParent(formerParent, true);
  cam.SetParent(&holder->transform(), true);
  camParent = holder;
}

void CameraTumble::Drag(float x) {
  float d = x - oldInputPosition.x;
  if (!naturalMotion) d = -d;
  if (d != 0 && camParent) camParent->transform().Rotate(engine::Vec3::up(), tumbleSensitivity * d);
}

void CameraTumble::Update() {
  using engine::Input;
  for (int i = 0; i < Input::touchCount(); ++i) {
    const engine::Touch touch = Input::GetTouch(i);
    if (touch.fingerId != 0) continue;
    if (touch.phase == engine::TouchPhase::Moved || touch.phase == engine::TouchPhase::Stationary)
      Drag(touch.position.x);
    oldInputPosition = touch.position;
  }
  // A finger also drives the simulated mouse: count its drag once.
  if (Input::touchCount() > 0) return;
  if (Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0)) {
    oldInputPosition = Input::mousePosition();
  } else if (Input::GetMouseButton(0)) {
    Drag(Input::mousePosition().x);
    oldInputPosition = Input::mousePosition();
  }
}

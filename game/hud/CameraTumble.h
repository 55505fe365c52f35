// Orbits a camera around a pivot by horizontal drags of the first finger (or the left mouse
// button): the camera is put under a "camParent" object at the pivot, which turns about its up axis.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace engine {
class Transform;
}

class CameraTumble : public engine::Component {
 public:
  float tumbleSensitivity = 0.3f;
  engine::Ref<engine::Transform> pivotPoint;
  bool naturalMotion = true;  // false turns the other way for the same drag
  engine::Ref<engine::GameObject> camParent;
  engine::Vec2 oldInputPosition;

  static void Reflect(engine::TypeBuilder<CameraTumble>& t);

  void Start() override;
  void Update() override;

 private:
  void Drag(float x);
};

// A closed loop of waypoints for the traffic: the waypoints are the descendants of the object it sits on.
// It also holds the scene-wide lock that keeps the put-backs of stuck traffic cars at least 5 s apart.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
template <typename T>
class TypeBuilder;
}  // namespace engine

class PathScripts : public engine::Component {
 public:
  // True while a put-back happened less than 5 s ago.
  static bool isreadytospawn;

  std::vector<engine::Ref<engine::Transform>> path;  // for drawing the loop in an editor
  engine::Vec3 screenCenter;

  static void Reflect(engine::TypeBuilder<PathScripts>& t);
  void Start() override;
};

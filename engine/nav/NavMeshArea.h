// Marks the walkable geometry of its object and of the objects below it as one navigation area
// (0..15; 0 is plain walkable ground; a value outside is one error and counts as 0), so agents and queries can let it through or keep out of it
// by area mask. The nearest NavMeshArea above a collider decides.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine {

class NavMeshArea : public Component {
 public:
  int area = 0;

  static void Reflect(TypeBuilder<NavMeshArea>& t) { t.Field("area", &NavMeshArea::area); }
  // The area a collider of `object` gives the mesh: its nearest NavMeshArea's, clamped, else 0.
  static unsigned char AreaOf(const class GameObject& object);

  void Awake() override;
};

}  // namespace engine

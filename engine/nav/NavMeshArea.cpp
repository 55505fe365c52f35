/*
 * Finds an object's mark through GetComponentInParent and turns it into an area number, 0 when
 * there is none or it is out of range.
 */
#include "engine/nav/NavMeshArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
bool Valid(int area) { return area >= 0 && area < 16; }
}  // namespace

unsigned char NavMeshArea::AreaOf(const GameObject& object) {
  const NavMeshArea* mark = object.GetComponentInParent<NavMeshArea>();
  // Checked before the cast, which would make -1 into 255.
  return mark && Valid(mark->area) ? static_cast<unsigned char>(mark->area) : 0;
}

void NavMeshArea::Awake() {
  if (!Valid(area)) Log::Error("NavMeshArea on '{}': area {} is not 0 to 15; it counts as 0", gameObject().name, area);
}

}  // namespace engine

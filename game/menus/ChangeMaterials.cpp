/*
 * Turns the object's own name into an index into newcolor and writes that colour straight to a
 * car's body material. Body is the checked lookup shared by changeCol and CarSelect.
 */
#include "game/menus/ChangeMaterials.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/menus/StoredCarId.h"

void ChangeMaterials::Reflect(engine::TypeBuilder<ChangeMaterials>& t) {
  t.Field("materials", &ChangeMaterials::materials)
      .Field("newcolor", &ChangeMaterials::newcolor)
      .Handler("changeCol", &ChangeMaterials::changeCol);
}

void ChangeMaterials::changeCol() {
  const std::string& name = gameObject().name;
  for (int k = 0; k < kPaintCount; ++k) {
    // The comparison is on text, so "7" selects newcolor[7] but "07" matches nothing. A name
    // outside the range ends the loop without painting or logging.
    if (name != std::to_string(k)) continue;
    if (static_cast<size_t>(k) >= newcolor.size()) {
      engine::Log::Error("ChangeMaterials on '{}': newcolor has no colour {}", name, k);
      return;
    }
    // The button uses its own materials list, whose size is also passed to StoredCarId, so each
    // button needs that list filled.
    if (engine::Material* body = Body(StoredCarId(static_cast<int>(materials.size()), "ChangeMaterials")))
      body->SetColor(kColorProperty, newcolor[k]);
    return;
  }
}

engine::Material* ChangeMaterials::Body(int car) const {
  if (car >= 0 && static_cast<size_t>(car) < materials.size() && materials[car]) return materials[car].get();
  engine::Log::Error("ChangeMaterials on '{}': no body material for car {}", gameObject().name, car);
  return nullptr;
}

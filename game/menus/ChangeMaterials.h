// A paint button of the city garage (the button's object is named "0" to "13"): paints the body
// of the car "CarID" with the button's colour. One instance, the garage's `materialScript`, also
// holds the cars' body materials for the garage. Paint lives only in the materials until the app
// ends; nothing is stored.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

class ChangeMaterials : public engine::Component {
 public:
  // The body colour property of the car materials.
  static constexpr const char* kColorProperty = "_Color";
  static constexpr int kPaintCount = 14;

  // The body material of each car, by car id: the shared materials the display cars draw with.
  std::vector<engine::MaterialPtr> materials;
  std::vector<engine::Color> newcolor;  // the paint colours, by button number

  static void Reflect(engine::TypeBuilder<ChangeMaterials>& t);

  void changeCol();

  // Car `car`'s body material; null (one error) when there is none.
  engine::Material* Body(int car) const;
};

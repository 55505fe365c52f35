// The off-road vehicle spawner: creates the vehicle chosen in the garage ("SELECTED_BUS") at the
// mission's spawn point (its own object is point 0, its descendants in depth-first order the
// points 1, 2, ...), or at the free drive's start, and puts the follow camera there.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class VehicleCamera;
template <typename T>
class TypeBuilder;
}  // namespace engine

class tuktukManage : public engine::Component {
 public:
  // Its start comes before the controllers', which look the vehicle up in theirs.
  static constexpr int kExecutionOrder = -100;

  engine::Ref<engine::GameObject> Auto, TuktukTemplate;
  std::vector<engine::Ref<engine::GameObject>> TukTukPosList;
  std::vector<engine::Ref<engine::GameObject>> TukTukTemplateList;  // the six vehicles, in garage order
  engine::Vec3 InitPos;
  engine::Ref<engine::VehicleCamera> vehicleMainCamera;

  static void Reflect(engine::TypeBuilder<tuktukManage>& t);
  void Awake() override;
  void Start() override;

  // "SELECTED_BUS" 2..6 picks entries 1..5, anything else entry 0.
  static int TemplateIndex(int selectedBus);

 private:
  engine::GameObject* Point(int index) const;
  void MoveCamera(int point);
  void Spawn(engine::Vec3 position, engine::Quat rotation);
};

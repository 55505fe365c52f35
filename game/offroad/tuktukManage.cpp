/*
 * Creates the player's vehicle when an off-road scene starts. Awake finds the kit's camera; Start
 * flattens this object's hierarchy into TukTukPosList and picks a spawn point by the stored mode.
 * Spawn then instantiates the template for the selected bus and keeps the result in Auto. The free
 * drive takes its position from point 1 and its rotation from point 2, while a mission takes both
 * from the point of its own number.
 */
#include "game/offroad/tuktukManage.h"

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/vehicle/VehicleCamera.h"
#include "game/offroad/MissionPage.h"
#include "game/offroad/OffroadSettings.h"

void tuktukManage::Reflect(engine::TypeBuilder<tuktukManage>& t) {
  t.Field("TukTukTemplateList", &tuktukManage::TukTukTemplateList);
}

void tuktukManage::Awake() { vehicleMainCamera = engine::FindObjectOfType<engine::VehicleCamera>(); }

// Buses 0 and 1 share template 0; bus 2 gives 1 and bus 6 gives 5.
int tuktukManage::TemplateIndex(int selectedBus) { return selectedBus >= 2 && selectedBus <= 6 ? selectedBus - 1 : 0; }

engine::GameObject* tuktukManage::Point(int index) const {
  return index >= 0 && index < static_cast<int>(TukTukPosList.size()) ? TukTukPosList[index].get() : nullptr;
}

void tuktukManage::MoveCamera(int point) {
  engine::GameObject* p = Point(point);
  if (vehicleMainCamera && p) vehicleMainCamera->transform().SetPosition(p->transform().position());
}

void tuktukManage::Spawn(engine::Vec3 position, engine::Quat rotation) {
  int index = TemplateIndex(offroad::SelectedBus());
  if (index >= static_cast<int>(TukTukTemplateList.size()) || !TukTukTemplateList[index]) {
    engine::Log::Error("tuktukManage on '{}': no vehicle template {}", gameObject().name, index);
    return;
  }
  TuktukTemplate = TukTukTemplateList[index];
  engine::GameObject* car = engine::Engine::Current().Instantiate(*TuktukTemplate, position, rotation);
  if (!car) return;
  car->name = TuktukTemplate->name;
  // Switched on explicitly, so a template kept inactive in the scene still yields an active
  // vehicle.
  car->SetActive(true);
  Auto = car;
}

void tuktukManage::Start() {
  TukTukPosList.clear();
  std::function<void(engine::Transform&)> walk = [&](engine::Transform& t) {
    // The object itself takes index 0 and its descendants follow depth first: children A (with
    // child B) and C become 1, 2 and 3. Adding a nested object therefore shifts the spawn points
    // after it.
    TukTukPosList.emplace_back(&t.gameObject());
    for (int i = 0; i < t.childCount(); ++i) walk(*t.GetChild(i));
  };
  walk(transform());
  if (offroad::IsFree()) {
    int n = level::levelno;
    // A number outside 1..20 leaves the camera where it is; the free drive's vehicle does not
    // depend on it.
    if (n >= 1 && n <= 20) MoveCamera(n);
    engine::GameObject* at = Point(1);
    engine::GameObject* facing = Point(2);
    if (!at) {
      engine::Log::Error("tuktukManage on '{}': the free drive has no spawn point 1", gameObject().name);
      return;
    }
    InitPos = at->transform().position();
    Spawn(InitPos, facing ? facing->transform().localRotation() : engine::Quat{});
  } else if (offroad::IsChallange()) {
    int n = offroad::ValidLevelNo();
    engine::GameObject* at = n >= 1 && n <= 20 ? Point(n) : nullptr;
    if (!at) return;  // no mission, no vehicle; ValidLevelNo said why
    MoveCamera(n);
    Spawn(at->transform().position(), at->transform().localRotation());
  }
}

// Counting a vehicle's wheels inside a zone's box.
#include <gtest/gtest.h>

#include "VehicleTestKit.h"
#include "engine/vehicle/WheelZone.h"

namespace vehicle_test {
namespace {

class WheelZone : public VehicleTest {};

TEST_F(WheelZone, CountsTheWheelsInsideTheBoxWithItsPositionScaleAndTurn) {
  engine::CarController* car = MakeCar();
  engine::GameObject* zone = t.engine.CreateGameObject("Zone");
  struct Case {
    engine::Vec3 position, euler, scale, size;
    int inside;
  } cases[] = {
      {{0, 0.3f, 0}, {}, {1, 1, 1}, {4, 2, 4}, 4},          // the whole car
      {{0, 0.3f, 1.3f}, {}, {1, 1, 1}, {4, 2, 1}, 2},       // a strip across the front axle
      {{0, 0.3f, 0}, {}, {2, 2, 2}, {1, 1, 1.5f}, 4},       // the scale widens the box
      {{0, 0.3f, 0}, {0, 90, 0}, {1, 1, 1}, {1, 2, 4}, 0},  // turned across the car: between the axles
      {{0, 0.3f, 0}, {0, 90, 0}, {1, 1, 1}, {4, 2, 2}, 4},
      {{0, 5, 0}, {}, {1, 1, 1}, {4, 2, 4}, 0},             // above the car
  };
  for (const Case& c : cases) {
    zone->transform().SetPosition(c.position);
    zone->transform().SetEulerAngles(c.euler);
    zone->transform().SetLocalScale(c.scale);
    EXPECT_EQ(engine::CountWheelsInBox(*car, zone->transform(), c.size), c.inside)
        << "zone at z " << c.position.z << ", size " << c.size.x << " x " << c.size.z;
  }
}

}  // namespace
}  // namespace vehicle_test

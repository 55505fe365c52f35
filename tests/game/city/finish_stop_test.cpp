// The finish stops the car for good in every mode that finishes: a car on real wheels driven into the
// finish with the throttle held comes to rest there and stays, the throttle notwithstanding.
#include <gtest/gtest.h>

#include <string>

#include "CityFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/vehicle/VehicleTypes.h"
#include "game/city/CheckPointManger.h"
#include "game/city/FinishLine.h"

namespace city_test {
namespace {

class FinishStop : public CityScene {
 protected:
  void SetUp() override {
    CityScene::SetUp();
    engine::RegisterPhysicsComponents();
    engine::RegisterVehicleComponents();
  }
  void BeforeActivate() override {
    GameObject* ground = Child("Ground");
    ground->tag = "Road";
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->size = {20000, 1, 20000};

    GameObject* car = lm->AllCars[0].get();
    car->tag = "Player";
    car->AddComponent<engine::Rigidbody>()->mass = 1200;
    auto* body = car->AddComponent<engine::BoxCollider>();
    body->size = {1.8f, 0.6f, 4.0f};
    body->center = {0, 1.0f, 0};
    auto* controller = car->GetComponent<VehicleController>();
    auto wheel = [&](const char* name, float x, float z) {
      GameObject* w = t.engine.CreateGameObject(name, &car->transform());
      w->transform().SetLocalPosition({x, 0.5f, z});
      auto* wc = w->AddComponent<engine::WheelCollider>();
      wc->radius = 0.35f;
      wc->suspensionDistance = 0.3f;
      return Ref<engine::WheelCollider>(wc);
    };
    controller->frontLeftWheel = wheel("FL", -0.8f, 1.3f);
    controller->frontRightWheel = wheel("FR", 0.8f, 1.3f);
    controller->rearLeftWheel = wheel("RL", -0.8f, -1.3f);
    controller->rearRightWheel = wheel("RR", 0.8f, -1.3f);
    controller->maxSpeed = 100;

    // The checkpoints of the modes that have them are taken already.
    lm->checkPTManagerObj->AddComponent<CheckPointManger>()->isAllCheckPTchecked = true;
    lm->checkPTManagerObjParking->AddComponent<CheckPointManger>()->isAllCheckPTchecked = true;

    finishObj = Child("Finish");
    auto* trigger = finishObj->AddComponent<engine::BoxCollider>();
    trigger->size = {12, 4, 6};
    trigger->center = {0, 2, 0};
    trigger->isTrigger = true;
    finish = finishObj->AddComponent<FinishLine>();
    finish->minutes = 1;
    finish->finishtext = Child("FinishText", false);
    finish->levelcomptobj = lm->levcomptObj;
  }

  GameObject* finishObj = nullptr;
  FinishLine* finish = nullptr;
};

TEST_F(FinishStop, TheCarStopsAtTheFinishAndStaysStoppedWithTheThrottleOn) {
  struct Case {
    const char* mode;
    int cityMode;
    const char* idKey;
    int id;
  } cases[] = {
      {"Arrival", 1, "ArrivalLevelID", 0},
      {"CheckPoint", 2, "CkPointLevelID", 0},
      {"Parking without checkpoints", 3, "ParkingLevelID", 2},
      {"Parking with checkpoints", 3, "ParkingLevelID", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Prefs::DeleteAll();
    if (root) DestroyImmediate(root);
    root = nullptr;
    Prefs::SetInt("CityMode", c.cityMode);
    Prefs::SetInt(c.idKey, c.id);
    Prefs::SetInt("ArrivalHelp", 1);
    Prefs::SetInt("CheckPTHelp", 1);
    // The garage's suspension travel (stored as 0 on a fresh install) the level gives the car.
    Prefs::SetFloat("SuspenFront", 0.3f);
    Prefs::SetFloat("SuspenRear", 0.3f);
    Create(2);
    VehicleController* car = lm->PlayerSrObj.get();
    ASSERT_NE(car, nullptr);
    t.Seconds(1);  // down onto the wheels
    Transform& at = car->transform();
    finishObj->transform().SetPositionAndRotation(at.position() + at.forward() * 40.f, at.rotation());

    // Full throttle every frame, over what the (untouched) touch controls write.
    auto throttle = [&] { car->control = {0, 1, 0, false}; };
    ASSERT_TRUE(t.RunUntil([&] { throttle(); return car->isEngineStop; }, 15 * 60));
    EXPECT_GT(car->speed, 30.f);
    EXPECT_TRUE(t.RunUntil([&] { throttle(); return car->speed < 0.5f; }, 5 * 60));
    const Vec3 rest = at.position();
    t.RunUntil([&] { throttle(); return false; }, 3 * 60);  // the result panel opens meanwhile
    EXPECT_LT(car->speed, 0.5f);
    EXPECT_LT(Vec3::Distance(at.position(), rest), 0.3f);
    EXPECT_LT(Vec3::Distance(at.position(), finishObj->transform().position()), 15.f);
    EXPECT_TRUE(Active(lm->levcomptObj));
  }
}

}  // namespace
}  // namespace city_test

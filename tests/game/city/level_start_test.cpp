// Creation and start of the city controller: the mode picks its level list, help panel and HUD, the
// stored car is switched on, handed to the vehicle kit with the garage's tuning and put at the start.
#include <set>

#include "CityFixture.h"
#include "game/city/Drivercharacter.h"
#include "engine/core/Random.h"

namespace city_test {
namespace {

struct ModeCase {
  const char* name;
  int cityMode;
  const char* levelKey;
  int levelId;
  PlayMode expected;
  LevelManager::ObjList LevelManager::*levels;
  std::vector<Ref<Transform>> LevelManager::*starts;
  LevelManager::ObjList LevelManager::*healthItems;  // null: the mode has none
  bool checkPointManager;
  bool parkingCheckPointManager;
  Ref<GameObject> LevelManager::*help;
};

class CareerStart : public CityScene, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(CareerStart, PicksLevelCarAndStartPoint) {
  const ModeCase& c = GetParam();
  Prefs::SetInt("CityMode", c.cityMode);
  Prefs::SetInt(c.levelKey, c.levelId);
  Prefs::SetInt("CarID", 2);
  Create();

  EXPECT_EQ(lm->playmode, c.expected);
  EXPECT_EQ(lm->LevelId(), c.levelId);
  ExpectOnlyShown(lm->*c.levels, c.levelId);
  EXPECT_EQ(lm->targetPosition, ((lm->*c.levels)[c.levelId])->transform().position());
  if (c.healthItems) ExpectOnlyShown(lm->*c.healthItems, c.levelId);
  EXPECT_EQ(Active(lm->checkPTManagerObj), c.checkPointManager);
  EXPECT_EQ(Active(lm->checkPTManagerObjParking), c.parkingCheckPointManager);

  // A fresh install shows the help panel of the level kind and waits for it.
  EXPECT_TRUE(Active(lm->*c.help));
  EXPECT_FALSE(Active(c.help == &LevelManager::ArrivalHelp ? lm->CheckPTHelp : lm->ArrivalHelp));
  EXPECT_FALSE(lm->isReadytoGo);

  ExpectOnlyShown(lm->AllCars, 2);
  ASSERT_EQ(lm->playerCar.get(), &lm->AllCars[2]->transform());
  EXPECT_EQ(lm->PlayerSrObj.get(), lm->AllCars[2]->GetComponent<VehicleController>());
  const Transform& start = *(lm->*c.starts)[c.levelId];
  EXPECT_EQ(lm->playerCar->position(), start.position());
  EXPECT_NEAR(lm->playerCar->eulerAngles().y, start.eulerAngles().y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CareerStart,
    ::testing::Values(
        ModeCase{"arrival", 1, "ArrivalLevelID", 4, PlayMode::Arrivial, &LevelManager::ArrivalLevels,
                 &LevelManager::PlayerPosArrival, &LevelManager::healthItemsArrival, false, false,
                 &LevelManager::ArrivalHelp},
        ModeCase{"checkpoint", 2, "CkPointLevelID", 6, PlayMode::Checkpoint, &LevelManager::CheckPTLevels,
                 &LevelManager::PlayerPosCheckPT, &LevelManager::healthItemsCheckPoint, true, false,
                 &LevelManager::CheckPTHelp},
        ModeCase{"parking_plain", 3, "ParkingLevelID", 4, PlayMode::Parking, &LevelManager::ParkingLevels,
                 &LevelManager::PlayerPosParking, nullptr, false, false, &LevelManager::ArrivalHelp},
        ModeCase{"parking_checkpoints", 3, "ParkingLevelID", 5, PlayMode::Parking, &LevelManager::ParkingLevels,
                 &LevelManager::PlayerPosParking, nullptr, false, true, &LevelManager::CheckPTHelp}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

class CityStart : public CityScene {};

TEST_F(CityStart, ArrivalShowsTheRoadBlockOfItsLevel) {
  Prefs::SetInt("CityMode", 1);
  Prefs::SetInt("ArrivalLevelID", 7);
  Create();
  ExpectOnlyShown(lm->roadblocks, 4);
}

TEST_F(CityStart, ParkingHidesNextButtonAndTakesItsButtonLook) {
  Prefs::SetInt("CityMode", 3);
  Create();
  EXPECT_FALSE(Active(lm->NextBtnquickmode));
  EXPECT_EQ(lm->levelBtnImg->sprite, "parking_button");
  EXPECT_FALSE(Active(lm->levelPauseButton));
}

TEST_F(CityStart, SkippedHelpStartsAtOnce) {
  Prefs::SetInt("CityMode", 1);
  Prefs::SetInt("ArrivalHelp", 1);
  Create();
  EXPECT_FALSE(Active(lm->ArrivalHelp));
  EXPECT_TRUE(lm->isReadytoGo);
}

TEST_F(CityStart, FreeDriveStartsAtOneOfTheSixFreePoints) {
  Prefs::SetInt("CityMode", 4);
  Prefs::SetInt("CarID", 1);
  Create();
  EXPECT_EQ(lm->playmode, PlayMode::FreeMode);
  EXPECT_TRUE(lm->isReadytoGo);
  EXPECT_FALSE(Active(lm->ArrivalHelp));
  EXPECT_FALSE(Active(lm->CheckPTHelp));
  EXPECT_FALSE(Active(lm->LevelButton));
  EXPECT_FALSE(Active(lm->ResetButton));
  EXPECT_FALSE(Active(lm->besttimeUI));
  EXPECT_TRUE(Active(lm->GiftIcon));
  EXPECT_TRUE(Active(lm->FreemodeTimer));
  EXPECT_FALSE(lm->speedtxt->transform().parent()->gameObject().activeSelf());
  EXPECT_TRUE(lm->speedtxt2->transform().parent()->gameObject().activeSelf());
  // The one-time prompt shows once and is remembered.
  EXPECT_TRUE(Active(lm->FreePrompt));
  EXPECT_EQ(Prefs::GetInt("CityFreePrompt"), 1);
  ExpectOnlyShown(lm->AllCars, 1);

  auto pointOf = [&](Vec3 p) {
    for (int i = 0; i < static_cast<int>(lm->PlayerPosFree.size()); ++i)
      if (lm->PlayerPosFree[static_cast<size_t>(i)]->position() == p) return i;
    return -1;
  };
  EXPECT_GE(pointOf(lm->playerCar->position()), 1);
}

TEST_F(CityStart, FreeDriveNeverUsesPointZero) {
  Prefs::SetInt("CityMode", 4);
  Create();
  std::set<int> used;
  for (int seed = 0; seed < 200; ++seed) {
    engine::Random::InitState(seed);
    lm->Start();
    for (int i = 0; i < static_cast<int>(lm->PlayerPosFree.size()); ++i)
      if (lm->PlayerPosFree[static_cast<size_t>(i)]->position() == lm->playerCar->position()) used.insert(i);
  }
  EXPECT_EQ(used, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(CityStart, LevelIdWithoutALevelIsOneErrorAndTheCarStays) {
  Prefs::SetInt("CityMode", 1);
  Prefs::SetInt("ArrivalLevelID", kLevels);
  Create(0);
  lm->AllCars[0]->transform().SetPosition({7, 7, 7});
  engine::Log::ClearCaptured();
  t.Frames(1);
  EXPECT_EQ(lm->playerCar->position(), (Vec3{7, 7, 7}));
  ExpectOnlyShown(lm->ArrivalLevels, -1);

  engine::Log::ClearCaptured();
  DestroyImmediate(root);
  Create();
  int errors = 0;
  for (const auto& line : engine::Log::Captured()) errors += line.level == engine::LogLevel::Error;
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(engine::Log::Contains("\"ArrivalLevelID\" is 10"));
}

TEST_F(CityStart, UnknownModeCodePlaysAsArrival) {
  Prefs::SetInt("CityMode", 9);
  Prefs::SetInt("ArrivalLevelID", 2);
  Create();
  EXPECT_EQ(lm->playmode, PlayMode::Arrivial);
  ExpectOnlyShown(lm->ArrivalLevels, 2);
  // The HUD keeps its scene state.
  EXPECT_TRUE(Active(lm->ResetButton));
  EXPECT_TRUE(lm->speedtxt2->transform().parent()->gameObject().activeSelf());
}

TEST_F(CityStart, CareerSpeedBoxByMode) {
  struct Case {
    int cityMode;
    bool career, free;
  };
  // Mode 2 leaves both boxes as the scene has them (both shown here).
  for (const Case c : {Case{1, true, false}, Case{2, true, true}, Case{3, true, false}, Case{4, false, true}}) {
    SCOPED_TRACE(c.cityMode);
    Prefs::SetInt("CityMode", c.cityMode);
    if (root) DestroyImmediate(root);
    Create(0);
    EXPECT_EQ(lm->speedtxt->transform().parent()->gameObject().activeSelf(), c.career);
    EXPECT_EQ(lm->speedtxt2->transform().parent()->gameObject().activeSelf(), c.free);
  }
}

TEST_F(CityStart, CarIdOutsideTheListIsClamped) {
  struct Case {
    int stored, used;
    bool error;
  };
  for (const Case c : {Case{-3, 0, true}, Case{0, 0, false}, Case{kCars - 1, kCars - 1, false},
                       Case{kCars, kCars - 1, true}, Case{99, kCars - 1, true}}) {
    SCOPED_TRACE(c.stored);
    Prefs::SetInt("CarID", c.stored);
    engine::Log::ClearCaptured();
    lm = nullptr;
    if (root) DestroyImmediate(root);
    Create(0);
    ExpectOnlyShown(lm->AllCars, c.used);
    EXPECT_EQ(lm->playerCar.get(), &lm->AllCars[static_cast<size_t>(c.used)]->transform());
    EXPECT_EQ(engine::Log::Contains("\"CarID\""), c.error);
  }
}

TEST_F(CityStart, CarGoesToTheCameraAndTakesTheGarageTuning) {
  Prefs::SetInt("CityMode", 1);
  Prefs::SetFloat("CamberF", 3.5f);
  Prefs::SetFloat("CamberR", -2.25f);
  Create();
  auto* car = lm->AllCars[0]->GetComponent<VehicleController>();
  EXPECT_EQ(lm->vehicleCamObj->target.get(), &car->transform());
  EXPECT_EQ(engine::PlayerVehicle::Get(), car);
  EXPECT_EQ(car->frontCamber, 3.5f);
  EXPECT_EQ(car->rearCamber, -2.25f);
}

// Cars with the view anchors and the driver model of the car prefabs.
class CityCameraViews : public CityScene {
 protected:
  void BeforeActivate() override {
    for (const auto& car : lm->AllCars) {
      for (const char* anchor : {"WheelCam", "HoodCam"}) t.engine.CreateGameObject(anchor, &car->transform());
      t.engine.CreateGameObject("Driver", &car->transform())->AddComponent<Drivercharacter>();
    }
  }
};

TEST_F(CityCameraViews, TheViewButtonCyclesTheChosenCarsViews) {
  Prefs::SetInt("CityMode", 1);
  Prefs::SetInt("CarID", 1);
  Create(2);
  engine::VehicleCamera& camera = *lm->vehicleCamObj;
  Transform& car = lm->AllCars[1]->transform();
  EXPECT_EQ(camera.wheelCam.get(), car.Find("WheelCam"));
  EXPECT_EQ(camera.hoodCam.get(), car.Find("HoodCam"));
  GameObject* driver = car.Find("Driver") ? &car.Find("Driver")->gameObject() : nullptr;
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(camera.driverModel.get(), driver);
  struct Step {
    engine::CameraMode mode;
    bool driverShown;
  } steps[] = {{engine::CameraMode::WHEEL, true}, {engine::CameraMode::FPS, false}, {engine::CameraMode::TPS, true}};
  for (const Step& s : steps) {
    camera.ChangeCamera();
    EXPECT_EQ(camera.cameraMode, s.mode);
    EXPECT_EQ(driver->activeSelf(), s.driverShown);
  }
}

TEST_F(CityStart, StartCountsThePlayAndArmsTheLevel) {
  Prefs::SetInt("CityMode", 2);
  Prefs::SetInt("playcount", 4);
  engine::AudioListener::SetVolume(0);
  LevelManager::isFromPlayMenu = false;
  Create();
  EXPECT_EQ(Prefs::GetInt("playcount"), 5);
  EXPECT_TRUE(lm->canCountTime);
  EXPECT_FALSE(lm->updateManage);
  EXPECT_FALSE(Active(lm->Tutorial));
  EXPECT_TRUE(Active(lm->levelPauseButton));
  EXPECT_EQ(engine::AudioListener::volume(), 1.f);
  EXPECT_TRUE(LevelManager::isFromPlayMenu);
  EXPECT_EQ(LevelManager::StaticInstance.get(), lm);
}

TEST_F(CityStart, ASecondControllerLeavesTheFirstInPlace) {
  Create();
  LevelManager* first = lm;
  Create();
  EXPECT_EQ(LevelManager::StaticInstance.get(), first);
  // A reload: the old controller is gone, the new one takes over.
  engine::DestroyImmediate(&first->gameObject());
  Create();
  EXPECT_EQ(LevelManager::StaticInstance.get(), lm);
}

TEST_F(CityStart, StoredSettingsPickTheToggleLooks) {
  Prefs::SetInt("GMusic", 1);
  Prefs::SetInt("controll", 2);
  Create();
  EXPECT_TRUE(Active(lm->MusicOFF));
  EXPECT_FALSE(Active(lm->MusicON));
  EXPECT_TRUE(Active(lm->vehicleON));
  EXPECT_FALSE(Active(lm->vehicleOFF));
  EXPECT_EQ(lm->mobileButtonScript->controllerType, 2);
  EXPECT_TRUE(Active(lm->wheelSteerON));
  EXPECT_TRUE(Active(lm->ArrowSteerOFF));
  EXPECT_FALSE(Active(lm->wheelSteerOFF));
  EXPECT_FALSE(Active(lm->ArrowSteerON));
}

}  // namespace
}  // namespace city_test

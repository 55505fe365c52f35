// A small city scene built in code: a controller with three cars, ten levels per list with their
// start points, seven free-drive points, the HUD objects it switches, a follow camera, touch
// controls and a facade in test mode (interstitials close at once).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/PlayerVehicle.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleTouchControls.h"
#include "game/city/CityTypes.h"
#include "game/city/LevelManager.h"
#include "game/city/VehicleController.h"
#include "game/services/BridgeController.h"

namespace city_test {

using engine::GameObject;
using engine::Prefs;
using engine::Ref;
using engine::Transform;
using engine::Vec3;

inline bool Active(const Ref<GameObject>& o) { return o && o->activeSelf(); }

class CityScene : public ::testing::Test {
 protected:
  static constexpr int kLevels = 10;
  static constexpr int kCars = 3;

  void SetUp() override {
    Prefs::DeleteAll();
    engine::Time::SetTimeScale(1);
    RegisterCityComponents();
  }
  void TearDown() override {
    engine::Time::SetTimeScale(1);
    Prefs::DeleteAll();
  }

  // Builds the scene inactive, wires the controller and switches it on (creation callbacks run);
  // `frames` more frames run the start callbacks. Settings read at creation must be set before.
  void Create(int frames = 1) {
    auto* services = t.engine.CreateGameObject("Services");
    services->SetActive(false);
    facade = services->AddComponent<Orbelt::Bridge::BridgeController>();
    facade->testGame = true;
    services->SetActive(true);

    root = t.engine.CreateGameObject("Level");
    root->SetActive(false);
    lm = root->AddComponent<LevelManager>();
    for (int i = 0; i < kCars; ++i) {
      GameObject* car = Child("Car" + std::to_string(i));
      car->AddComponent<VehicleController>();
      lm->AllCars.push_back(car);
    }
    // Levels of list n lie along z = 1000 n, their start points 50 units before them.
    auto levels = [&](const char* name, int list, LevelManager::ObjList& levelList,
                      std::vector<Ref<Transform>>& starts) {
      for (int i = 0; i < kLevels; ++i) {
        GameObject* level = Child(std::string(name) + std::to_string(i), false);
        level->transform().SetPosition({i * 10.f, 0, list * 1000.f});
        levelList.push_back(level);
        GameObject* start = Child(std::string(name) + "Start" + std::to_string(i));
        start->transform().SetPosition({i * 10.f, 1, list * 1000.f - 50});
        start->transform().SetEulerAngles({0, i * 10.f, 0});
        starts.push_back(&start->transform());
      }
    };
    levels("Arrival", 1, lm->ArrivalLevels, lm->PlayerPosArrival);
    levels("CheckPT", 2, lm->CheckPTLevels, lm->PlayerPosCheckPT);
    levels("Parking", 3, lm->ParkingLevels, lm->PlayerPosParking);
    for (int i = 0; i < 7; ++i) {
      GameObject* start = Child("FreeStart" + std::to_string(i));
      start->transform().SetPosition({-100.f * i, 2, -4000});
      start->transform().SetEulerAngles({0, 15.f * i, 0});
      lm->PlayerPosFree.push_back(&start->transform());
    }
    for (int i = 0; i < kLevels; ++i) {
      lm->healthItemsArrival.push_back(Child("HealthArrival" + std::to_string(i), false));
      lm->healthItemsCheckPoint.push_back(Child("HealthCheckPT" + std::to_string(i), false));
    }
    for (int i = 0; i < 7; ++i) lm->roadblocks.push_back(Child("RoadBlock" + std::to_string(i), false));

    lm->ArrivalHelp = Child("ArrivalHelp", false);
    lm->CheckPTHelp = Child("CheckPTHelp", false);
    lm->ArrowObjARR = Child("ArrowObjARR", false);
    lm->ArrowObjCK = Child("ArrowObjCK", false);
    lm->checkPTManagerObj = Child("CheckPTManager", false);
    lm->checkPTManagerObjParking = Child("CheckPTManagerParking", false);
    for (auto* panel : {&lm->levcomptObj, &lm->levFailedObj2, &lm->taptoMAp, &lm->levFailedObjwithContinue,
                        &lm->FreeFail2, &lm->FreeFailwithContinue, &lm->FreePrompt, &lm->musicCanvas,
                        &lm->textcanvas, &lm->musictutorial, &lm->loadingMusicObj, &lm->loadingObj,
                        &lm->pauseMenuObj, &lm->CrashDialog, &lm->SettingMenuObj, &lm->playpause, &lm->levelPauseButton})
      *panel = Child("Panel", false);
    lm->Controller = {Child("Arrows"), Child("Pedals")};
    for (auto* obj : {&lm->ResetButton, &lm->MinimapObj, &lm->HealthBase, &lm->GiftIcon, &lm->LevelButton,
                      &lm->GiftSet, &lm->besttimeUI, &lm->FreemodeTimer, &lm->NextBtnquickmode,
                      &lm->Tutorial, &lm->MusicON, &lm->MusicOFF, &lm->vehicleON,
                      &lm->vehicleOFF, &lm->wheelSteerON, &lm->wheelSteerOFF, &lm->ArrowSteerON,
                      &lm->ArrowSteerOFF})
      *obj = Child("Hud");
    GameObject* careerBox = Child("CareerSpeed");
    GameObject* freeBox = Child("FreeSpeed");
    lm->speedtxt = t.engine.CreateGameObject("Speed", &careerBox->transform())->AddComponent<engine::Text>();
    lm->speedtxt2 = t.engine.CreateGameObject("Speed", &freeBox->transform())->AddComponent<engine::Text>();
    lm->levelBtnImg = Child("LevelButtonImage")->AddComponent<engine::Image>();
    lm->modeSP = "parking_button";
    lm->mobileButtonScript = Child("TouchControls")->AddComponent<engine::VehicleTouchControls>();
    lm->vehicleCamObj = Child("Camera")->AddComponent<engine::VehicleCamera>();
    BeforeActivate();
    root->SetActive(true);
    t.Frames(frames);
  }

  // More of the scene, added by a derived fixture while it is still switched off.
  virtual void BeforeActivate() {}

  static void DestroyImmediate(GameObject* obj) { engine::DestroyImmediate(obj); }

  GameObject* Child(const std::string& name, bool active = true) {
    GameObject* o = t.engine.CreateGameObject(name, &root->transform());
    o->SetActive(active);
    return o;
  }

  // Exactly one entry of the list is shown, and it is `index`.
  static void ExpectOnlyShown(const LevelManager::ObjList& list, int index) {
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
      EXPECT_EQ(Active(list[static_cast<size_t>(i)]), i == index) << "entry " << i;
  }

  testing_support::TestEngine t;
  GameObject* root = nullptr;
  LevelManager* lm = nullptr;
  Orbelt::Bridge::BridgeController* facade = nullptr;
};

}  // namespace city_test

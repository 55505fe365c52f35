// A small dinosaur level built in code: a controller with one car (a body, no wheels), ten goals
// with their start points, the two creature groups, the HUD objects the dialogs switch and a facade
// in test mode (interstitials close and rewarded videos pay at once).
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "TestEngine.h"
#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/dino/DinoGameManager.h"
#include "game/dino/DinoTypes.h"
#include "game/dino/DinoUIController.h"
#include "game/dino/FinishPoint.h"
#include "game/city/CityTypes.h"
#include "game/city/VehicleController.h"
#include "game/services/BridgeController.h"

namespace dino_test {

using engine::GameObject;
using engine::Prefs;
using engine::Ref;

class DinoLevel : public ::testing::Test {
 protected:
  static constexpr int kLevels = 10;

  void SetUp() override {
    Prefs::DeleteAll();
    engine::Time::SetTimeScale(1);
    engine::RegisterPhysicsComponents();
    engine::RegisterUiComponents();
    engine::RegisterAnimComponents();
    engine::RegisterRenderComponents();
    RegisterCityComponents();
    RegisterDinoComponents();
  }
  void TearDown() override {
    engine::Time::SetTimeScale(1);
    Prefs::DeleteAll();
  }

  // Settings read at creation (mode, level, tutorial) must be set before.
  void Create(int frames = 1) {
    auto* services = t.engine.CreateGameObject("Services");
    // The object is inactive while the component is added, so testGame is already set when the
    // facade becomes active.
    services->SetActive(false);
    services->AddComponent<Orbelt::Bridge::BridgeController>()->testGame = true;
    services->SetActive(true);

    GameObject* hudObj = t.engine.CreateGameObject("HUD");
    hudObj->SetActive(false);
    hud = hudObj->AddComponent<DinoUIController>();
    // The loop goes over the addresses of the HUD's references so that it can fill them in place.
    // The panels start hidden, so a test that finds one shown knows that the code under test
    // opened it.
    for (auto* panel : {&hud->levelFinishPanel, &hud->levelFailPanel, &hud->pausePanel, &hud->timeOutPanel,
                        &hud->loadingPanel, &hud->crashPanel, &hud->textFinishNotice, &hud->tutPanel,
                        &hud->noticeObj, &hud->buttonFailContainer, &hud->doubleRewardBtn})
      *panel = Child(hudObj, "Panel", false);
    hud->topElement = Child(hudObj, "Top");
    hud->botElement = Child(hudObj, "Bottom");
    hud->speedText = Child(hudObj, "Speed")->AddComponent<engine::Text>();
    hud->time1Text = Child(hudObj, "Time1")->AddComponent<engine::Text>();
    hud->time2Text = Child(hudObj, "Time2")->AddComponent<engine::Text>();
    hud->textNotice = Child(hudObj, "Notice")->AddComponent<engine::Text>();
    hud->healthImage = Child(hudObj, "Health")->AddComponent<engine::Image>();
    for (int i = 0; i < 3; ++i) hud->AllStars.push_back(Child(hudObj, "Star", false));
    for (int i = 0; i < 5; ++i) hud->finishText.push_back(Child(hudObj, "Figure")->AddComponent<engine::Text>());

    GameObject* root = t.engine.CreateGameObject("Level");
    root->SetActive(false);
    gm = root->AddComponent<DinoGameManager>();
    GameObject* carObj = Child(root, "Car", false);
    body = carObj->AddComponent<engine::Rigidbody>();
    // There is no ground and the car has no wheels, so gravity would pull it away from its start
    // point.
    body->useGravity = false;
    car = carObj->AddComponent<VehicleController>();
    // With a single car, 0 is the only valid index for a stored CarID.
    gm->playerCar.push_back(car);
    GameObject* goals = Child(root, "Goals");
    for (int i = 0; i < kLevels; ++i) {
      // The parent is hidden while the goal below it is active, so a goal becomes active in the
      // hierarchy when its parent is switched on.
      GameObject* parent = Child(goals, "Goal" + std::to_string(i), false);
      GameObject* goal = Child(parent, "Goal");
      auto* f = goal->AddComponent<FinishPoint>();
      f->minuteTimeOut = 1;
      f->secondTimeOut = 0;
      gm->finishPoints.push_back(f);
      GameObject* start = Child(root, "Start" + std::to_string(i));
      // Starts lie 100 apart along x, so the car's position tells which level was chosen: level 9
      // starts at x 900.
      start->transform().SetPosition({i * 100.f, 0, 0});
      gm->playerPos.push_back(&start->transform());
    }
    gm->friendlyDinoParent = Child(root, "Friendly", false);
    gm->huntingDinoParent = Child(root, "Hunting", false);
    BeforeActivate();
    hudObj->SetActive(true);
    root->SetActive(true);
    t.Frames(frames);
  }

  // Hook for a derived fixture to change the finished but still inactive level; hud, gm, car and
  // body are set by then.
  virtual void BeforeActivate() {}

  GameObject* Child(GameObject* parent, const std::string& name, bool active = true) {
    GameObject* o = t.engine.CreateGameObject(name, &parent->transform());
    o->SetActive(active);
    return o;
  }
  // Reads the object's own flag, not that of its parents, and an empty reference counts as not
  // shown.
  static bool Shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }
  float Fill() const { return hud->healthImage->fillAmount; }

  // Owns the engine in which the objects are created; the raw pointers below must not be used
  // after it is gone.
  testing_support::TestEngine t;
  DinoUIController* hud = nullptr;
  DinoGameManager* gm = nullptr;
  VehicleController* car = nullptr;
  engine::Rigidbody* body = nullptr;
};

}  // namespace dino_test

// A small mission scene built in code: the controller with its HUD objects, the four continue
// boxes, the fail and complete boxes with their labels, a frozen-able vehicle, the pause box, and
// a facade in test mode (interstitials close at once).
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "engine/vehicle/VehicleTypes.h"
#include "game/city/CityTypes.h"
#include "game/offroad/MissionPage.h"
#include "game/offroad/MountainLevelManager.h"
#include "game/offroad/OffroadBoxes.h"
#include "game/offroad/OffroadTypes.h"
#include "game/services/BridgeController.h"

namespace offroad_test {

using engine::GameObject;
using engine::Prefs;

// A null reference counts as not shown. This reads the object's own flag, so an inactive parent
// makes no difference.
inline bool Shown(const engine::Ref<GameObject>& o) { return o && o->activeSelf(); }

class OffroadScene : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::DeleteAll();
    engine::Time::SetTimeScale(1);
    engine::RegisterPhysicsComponents();
    engine::RegisterUiComponents();
    engine::RegisterVehicleComponents();
    RegisterCityComponents();
    RegisterOffroadComponents();
    level::levelno = 0;
  }
  void TearDown() override {
    engine::Time::SetTimeScale(1);
    Prefs::DeleteAll();
    level::levelno = 0;
  }

  // Without a parent the object goes under root, so root has to exist before the first call.
  GameObject* Obj(const std::string& name, bool active = true, GameObject* parent = nullptr) {
    GameObject* o = t.engine.CreateGameObject(name, parent ? &parent->transform() : &root->transform());
    o->SetActive(active);
    return o;
  }
  engine::Text* Label(const std::string& name) { return Obj(name)->AddComponent<engine::Text>(); }

  // Mission n with vehicle `bus`; the scene starts with the frames given.
  void CreateMission(int n, int bus, int frames = 1) {
    // Mode, mission and vehicle are stored before the scene turns active, so its components find
    // them when they start.
    Prefs::SetString("MODE", "Challange");
    Prefs::SetInt("Levelno", n);
    Prefs::SetInt("SELECTED_BUS", bus);
    level::levelno = n;
    auto* services = t.engine.CreateGameObject("Services");
    // Kept inactive until testGame is set, so the component never runs active without test mode.
    services->SetActive(false);
    services->AddComponent<Orbelt::Bridge::BridgeController>()->testGame = true;
    services->SetActive(true);

    root = t.engine.CreateGameObject("Mission");
    // Same pattern as above: the mission stays inactive until its references are all wired, then
    // line-up and start happen together at the end.
    root->SetActive(false);
    m = root->AddComponent<MountainLevelManager>();
    m->helthbar = Obj("Health")->AddComponent<engine::Image>();
    // Names count from 1 and indices from 0, so Level1 and Endpos1 are at index 0.
    for (int i = 1; i <= 20; ++i) {
      m->Level.push_back(Obj("Level" + std::to_string(i), false));
      m->Endpos.push_back(Obj("Endpos" + std::to_string(i), false));
    }
    // Each field gets an object of its own, so hiding one in a test says nothing about another.
    // HUD parts start active, the panels below inactive.
    for (auto* o : {&m->nextButton, &m->horn, &m->pause, &m->speedtext, &m->timeBase, &m->Controls, &m->Comfertbar,
                    &m->SteeringwheelObj, &m->ClaimButton})
      *o = Obj("Hud");
    for (auto* o : {&m->CompleteBox, &m->FailBox2, &m->Car1, &m->Car2, &m->Car3, &m->_loadingScreen})
      *o = Obj("Panel", false);
    for (int i = 0; i < 4; ++i) m->failContinue.push_back(Obj("Continue" + std::to_string(i), false));
    m->TimeValueShow1 = Label("Clock");
    m->distanceShow = Label("Distance");
    m->timetakenshow = Label("TimeTaken");
    m->levelRewardShow = Label("Reward");
    m->PassengerComfertBonusshow = Label("Comfort");
    m->TimeBonus = Label("TimeBonus");
    m->TotalValueShow = Label("Total");
    m->LevelFailText = Label("FailTitle");
    m->ReasonFail = Label("FailReason");
    m->SuggestionFail = Label("FailSuggestion");
    m->levelnoShow = Label("LoadingNumber");
    m->LastPosition = Obj("LastPosition");
    vehicle = Obj("Vehicle");
    vehicle->tag = "Player";
    // Without gravity the vehicle stays where a test puts it, and positions can be compared
    // exactly.
    vehicle->AddComponent<engine::Rigidbody>()->useGravity = false;
    vehicle->transform().SetPosition({5, 1, 7});
    GameObject* stars = Obj("CompleteStars");
    complete = stars->AddComponent<completeScript>();
    complete->Star1 = Obj("Star1")->AddComponent<engine::Image>();
    complete->Star2 = Obj("Star2")->AddComponent<engine::Image>();
    complete->Star3 = Obj("Star3")->AddComponent<engine::Image>();
    GameObject* pauseBox = Obj("PauseScript");
    pauseSR = pauseBox->AddComponent<PauseScript>();
    pauseSR->box = Obj("PauseBox", false);
    // The same controls object the mission uses, so both scripts act on one object.
    pauseSR->controlObjs = m->Controls;
    m->pauseSRObj = pauseBox;
    root->SetActive(true);
    // With 0 frames a test can still add objects before the first frame runs, as the boarding
    // tests do.
    t.Frames(frames);
  }

  // Runs frames until the mission has run `seconds` of its clock.
  void Elapse(float seconds) { t.RunUntil([&] { return m->t1 >= seconds - 1e-4f; }, 100000); }

  // The engine holds the objects; the pointers below merely refer to them. After destroying root a
  // test has to create a scene again before using them.
  testing_support::TestEngine t;
  GameObject* root = nullptr;
  GameObject* vehicle = nullptr;
  MountainLevelManager* m = nullptr;
  completeScript* complete = nullptr;
  PauseScript* pauseSR = nullptr;
};

}  // namespace offroad_test

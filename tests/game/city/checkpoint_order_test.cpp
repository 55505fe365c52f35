// Checkpoints passed in order and out of order, with and without the "checkpoint" interstitial, in
// CheckPoint and Parking levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/MiniMapItem.h"
#include "engine/vehicle/VehicleTypes.h"
#include "game/city/CheckPointManger.h"
#include "game/city/CheckPointSR.h"
#include "game/city/CityTypes.h"
#include "game/city/LevelManager.h"
#include "game/services/BridgeController.h"
#include "game/services/MediationManager.h"
#include "game/services/ServiceTypes.h"
#include "game/shared/SoundController.h"

namespace {

using engine::GameObject;
using engine::Prefs;

class FakeMediation : public MediationManager {
 public:
  bool interLoaded = false;
  int interShown = 0;
  bool IsInterstitialAvailable() override { return interLoaded; }

 protected:
  void PresentInterstitial(std::string_view) override {
    ++interShown;
    interLoaded = false;
  }
};

class Checkpoints : public ::testing::Test {
 protected:
  static constexpr int kLevel = 2;

  void SetUp() override {
    Prefs::DeleteAll();
    engine::RegisterPhysicsComponents();
    engine::RegisterVehicleComponents();
    RegisterServiceComponents();
    RegisterCityComponents();

    GameObject* sounds = t.engine.CreateGameObject("Sounds");
    sound = sounds->AddComponent<engine::AudioSource>();
    sound->playOnAwake = false;
    auto* controller = sounds->AddComponent<SoundController>();
    controller->CheckPointSound = engine::AudioClip::Create("check", 1.0f);
    controller->audioSources = {sound};

    GameObject* player = t.engine.CreateGameObject("Car");
    player->tag = "Player";
    playerCollider = player->AddComponent<engine::BoxCollider>();
    GameObject* stranger = t.engine.CreateGameObject("Traffic");
    stranger->tag = "AICar";
    strangerCollider = stranger->AddComponent<engine::BoxCollider>();
  }
  void TearDown() override {
    engine::Time::SetTimeScale(1);
    Prefs::DeleteAll();
  }

  // The city controller as a hub only; its own set-up never runs.
  void MakeCity(PlayMode mode) {
    GameObject* o = t.engine.CreateGameObject("LevelManager");
    o->SetActive(false);
    city = o->AddComponent<LevelManager>();
    LevelManager::StaticInstance = city;
    city->playmode = mode;
    city->isReadytoGo = true;
    pauseMenu = t.engine.CreateGameObject("PauseMenu");
    pauseMenu->SetActive(false);
    city->pauseMenuObj = pauseMenu;
  }

  // A manager with one group of `count` checkpoints at the level id, only the first one shown.
  void MakeCheckpoints(int count, int groupLevel = kLevel) {
    GameObject* root = t.engine.CreateGameObject("CheckPoints");
    root->SetActive(false);
    manager = root->AddComponent<CheckPointManger>();
    strip = t.engine.CreateGameObject("CheckPointBG");
    for (int i = 0; i < 12; ++i) t.engine.CreateGameObject("Tick" + std::to_string(i), &strip->transform());
    manager->checkPointBG = strip;
    manager->checkpoints.resize(10);
    GameObject* group = t.engine.CreateGameObject("Group", &root->transform());
    group->SetActive(false);
    manager->checkpoints[groupLevel] = group;
    for (int i = 0; i < count; ++i) {
      GameObject* o = t.engine.CreateGameObject("CP" + std::to_string(i), &group->transform());
      auto* cp = o->AddComponent<CheckPointSR>();
      cp->checkpointNo = i;
      o->AddComponent<engine::BoxCollider>()->isTrigger = true;
      o->AddComponent<engine::MeshRenderer>()->SetEnabled(i == 0);
      o->AddComponent<engine::MiniMapItem>()->SetEnabled(i == 0);
      GameObject* marker = t.engine.CreateGameObject("Marker", &o->transform());
      marker->AddComponent<engine::MeshRenderer>()->SetEnabled(i == 0);
      cps.push_back(cp);
    }
    root->SetActive(true);
    t.Frames(2);
  }

  void MakeFacade(bool interLoaded) {
    GameObject* o = t.engine.CreateGameObject("Services");
    mediation = o->AddComponent<FakeMediation>();
    mediation->interLoaded = interLoaded;
    facade = o->AddComponent<Orbelt::Bridge::BridgeController>();
    facade->AdsManager = mediation;
    // Every loaded interstitial passes the facade's gate.
    Orbelt::Bridge::BridgeController::SetTotalLevelPlayToShowInter(0);
    t.Frames(1);
  }

  void Enter(int n, engine::Collider* who = nullptr) { cps[n]->OnTriggerEnter(who ? *who : *playerCollider); }
  // True once per checkpoint sound.
  bool SoundPlayed() {
    bool played = sound->oneShotCount() > 0;
    sound->Stop();
    return played;
  }
  bool Shown(int n) const { return cps[n]->GetComponent<engine::MeshRenderer>()->enabled(); }
  bool MarkerShown(int n) const {
    return cps[n]->transform().GetChild(0)->gameObject().GetComponent<engine::MeshRenderer>()->enabled();
  }
  bool OnMap(int n) const { return cps[n]->GetComponent<engine::MiniMapItem>()->enabled(); }
  bool Trigger(int n) const { return cps[n]->GetComponent<engine::Collider>()->enabled(); }
  bool Tick(int i) const { return strip->transform().GetChild(i)->gameObject().activeSelf(); }

  testing_support::TestEngine t;
  engine::AudioSource* sound = nullptr;
  engine::Collider* playerCollider = nullptr;
  engine::Collider* strangerCollider = nullptr;
  LevelManager* city = nullptr;
  GameObject* pauseMenu = nullptr;
  CheckPointManger* manager = nullptr;
  GameObject* strip = nullptr;
  std::vector<CheckPointSR*> cps;
  FakeMediation* mediation = nullptr;
  Orbelt::Bridge::BridgeController* facade = nullptr;
};

TEST_F(Checkpoints, ManagerShowsTheGroupOfTheCurrentLevel) {
  Prefs::SetInt("CkPointLevelID", kLevel);
  MakeCity(PlayMode::Checkpoint);
  MakeCheckpoints(3);
  EXPECT_TRUE(cps[0]->gameObject().activeInHierarchy());
  EXPECT_EQ(cps[1]->checkptmanager.get(), manager);
  EXPECT_NE(cps[1]->boxCollider.get(), nullptr);
  EXPECT_FALSE(manager->isAllCheckPTchecked);
}

TEST_F(Checkpoints, InOrderWithoutInterstitialInACheckPointLevel) {
  Prefs::SetInt("CkPointLevelID", kLevel);
  MakeCity(PlayMode::Checkpoint);
  MakeCheckpoints(3);

  Enter(0);
  EXPECT_TRUE(cps[0]->ischecked);
  EXPECT_TRUE(SoundPlayed());
  EXPECT_FALSE(Shown(0));
  EXPECT_FALSE(MarkerShown(0));
  EXPECT_TRUE(Trigger(0));  // the first keeps its trigger and its map icon
  EXPECT_TRUE(OnMap(0));
  EXPECT_FALSE(Tick(6));
  EXPECT_TRUE(Shown(1));
  EXPECT_TRUE(MarkerShown(1));
  EXPECT_TRUE(OnMap(1));
  EXPECT_FALSE(Shown(2));

  Enter(0);  // again: no effect
  EXPECT_FALSE(SoundPlayed());

  Enter(1);
  EXPECT_TRUE(cps[1]->ischecked);
  EXPECT_TRUE(SoundPlayed());
  EXPECT_FALSE(Shown(1));
  EXPECT_FALSE(Trigger(1));
  EXPECT_TRUE(OnMap(1));  // passed icons stay on the map here
  EXPECT_FALSE(Tick(7));
  EXPECT_TRUE(Shown(2));
  EXPECT_TRUE(OnMap(2));
  EXPECT_FALSE(manager->isAllCheckPTchecked);

  Enter(2);
  EXPECT_TRUE(SoundPlayed());
  EXPECT_FALSE(Tick(8));
  EXPECT_TRUE(Tick(9));
  EXPECT_TRUE(manager->isAllCheckPTchecked);
  t.Frames(3);
  EXPECT_FALSE(pauseMenu->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(Checkpoints, OnlyThePlayerCounts) {
  Prefs::SetInt("CkPointLevelID", kLevel);
  MakeCity(PlayMode::Checkpoint);
  MakeCheckpoints(2);
  Enter(0, strangerCollider);
  EXPECT_FALSE(cps[0]->ischecked);
  strangerCollider->gameObject().tag = "playercollider";
  Enter(0, strangerCollider);
  EXPECT_TRUE(cps[0]->ischecked);
}

TEST_F(Checkpoints, OutOfOrderPassesNeitherAndCanBeEnteredAgain) {
  Prefs::SetInt("CkPointLevelID", kLevel);
  MakeCity(PlayMode::Checkpoint);
  MakeCheckpoints(3);
  Enter(0);
  SoundPlayed();
  Enter(2);
  EXPECT_FALSE(cps[2]->ischecked);
  EXPECT_FALSE(cps[1]->ischecked);
  EXPECT_TRUE(Trigger(2));
  EXPECT_TRUE(Tick(8));
  EXPECT_FALSE(SoundPlayed());
  EXPECT_FALSE(manager->isAllCheckPTchecked);

  Enter(1);
  Enter(2);
  EXPECT_TRUE(cps[2]->ischecked);
  EXPECT_TRUE(manager->isAllCheckPTchecked);
}

TEST_F(Checkpoints, LoadedInterstitialShowsAndThenOpensThePauseMenuEvenOutOfOrder) {
  Prefs::SetInt("CkPointLevelID", kLevel);
  MakeCity(PlayMode::Checkpoint);
  MakeCheckpoints(3);
  MakeFacade(true);
  Enter(0);  // the first never asks for an ad
  EXPECT_EQ(mediation->interShown, 0);

  Enter(2);
  EXPECT_EQ(mediation->interShown, 1);
  t.Frames(3);
  EXPECT_FALSE(pauseMenu->activeSelf());  // not while the ad is up
  mediation->OnInterstitialHidden();
  EXPECT_FALSE(cps[2]->ischecked);
  t.Frames(3);
  EXPECT_TRUE(pauseMenu->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);

  // Nothing loaded any more: the next pass happens at once, without a pause.
  engine::Time::SetTimeScale(1);
  pauseMenu->SetActive(false);
  Enter(1);
  EXPECT_TRUE(cps[1]->ischecked);
  Enter(2);
  EXPECT_TRUE(cps[2]->ischecked);
  t.Frames(3);
  EXPECT_FALSE(pauseMenu->activeSelf());
}

TEST_F(Checkpoints, InOrderPassWaitsForTheAdToClose) {
  Prefs::SetInt("CkPointLevelID", kLevel);
  MakeCity(PlayMode::Checkpoint);
  MakeCheckpoints(2);
  MakeFacade(true);
  Enter(0);
  SoundPlayed();
  Enter(1);
  EXPECT_FALSE(cps[1]->ischecked);
  mediation->OnInterstitialHidden();
  EXPECT_TRUE(cps[1]->ischecked);
  EXPECT_TRUE(SoundPlayed());
  EXPECT_TRUE(manager->isAllCheckPTchecked);
  t.Frames(3);
  EXPECT_TRUE(pauseMenu->activeSelf());
}

TEST_F(Checkpoints, ParkingLevelWithCheckpoints) {
  Prefs::SetInt("ParkingLevelID", 6);
  Prefs::SetInt("CkPointLevelID", kLevel);  // another list's id: not used
  MakeCity(PlayMode::Parking);
  MakeCheckpoints(3, 6);
  EXPECT_TRUE(cps[0]->gameObject().activeInHierarchy());

  Enter(0);
  EXPECT_TRUE(SoundPlayed());
  EXPECT_FALSE(Tick(5));
  EXPECT_TRUE(Tick(6));
  EXPECT_TRUE(Shown(1));

  Enter(1);
  EXPECT_TRUE(cps[1]->ischecked);
  EXPECT_FALSE(SoundPlayed());  // only the first one sounds in Parking
  EXPECT_FALSE(OnMap(1));       // and passed icons leave the map
  EXPECT_FALSE(Trigger(1));
  EXPECT_FALSE(Tick(6));
  EXPECT_TRUE(Shown(2));

  Enter(2);
  EXPECT_FALSE(SoundPlayed());
  EXPECT_FALSE(Tick(7));
  EXPECT_TRUE(manager->isAllCheckPTchecked);
}

TEST_F(Checkpoints, ParkingLevelWithoutAGroupShowsNothingAndSaysSo) {
  Prefs::SetInt("ParkingLevelID", 3);
  MakeCity(PlayMode::Parking);
  MakeCheckpoints(3, 6);
  EXPECT_FALSE(cps[0]->gameObject().activeInHierarchy());
  EXPECT_EQ(engine::Log::Count("no checkpoint group for level 3"), 1u);
  EXPECT_FALSE(manager->isAllCheckPTchecked);
}

TEST_F(Checkpoints, OtherModesShowNoGroupAndTheFirstCheckpointOnlyHidesItself) {
  Prefs::SetInt("CkPointLevelID", kLevel);
  MakeCity(PlayMode::Arrivial);
  MakeCheckpoints(2);
  EXPECT_FALSE(cps[0]->gameObject().activeInHierarchy());
  cps[0]->gameObject().transform().parent()->gameObject().SetActive(true);
  t.Frames(1);
  Enter(0);
  EXPECT_TRUE(cps[0]->ischecked);
  EXPECT_FALSE(Shown(0));
  EXPECT_TRUE(Tick(6));
  EXPECT_FALSE(Shown(1));
  Enter(1);
  EXPECT_FALSE(cps[1]->ischecked);
}

TEST_F(Checkpoints, WithoutCityControllerNothingBreaks) {
  Prefs::SetInt("CkPointLevelID", kLevel);
  MakeCheckpoints(2);
  EXPECT_FALSE(cps[0]->gameObject().activeInHierarchy());
  Enter(0);
  Enter(1);
  EXPECT_FALSE(cps[1]->ischecked);
}

}  // namespace

// The off-road free drive's mishaps, continues and result; the respawn point that follows the
// checkpoints; the spawner's vehicle and spawn point.
#include "OffroadFixture.h"
#include "engine/physics/BoxCollider.h"
#include "game/city/VehicleController.h"
#include "game/offroad/FreeModeManeger.h"
#include "game/offroad/tuktukManage.h"

namespace offroad_test {
namespace {

class FreeDrive : public OffroadScene {
 protected:
  // Builds its own root in place of CreateMission. A test that calls it twice destroys the old
  // root in between.
  void CreateDrive() {
    Prefs::SetString("MODE", "Free");
    Prefs::SetInt("CityMode", 5);
    root = t.engine.CreateGameObject("Free");
    root->SetActive(false);
    f = root->AddComponent<FreeModeManeger>();
    f->helthbar = Obj("Health")->AddComponent<engine::Image>();
    for (auto* o : {&f->horn, &f->pause, &f->speedtext, &f->timeBase, &f->HealthBAse, &f->Controls, &f->ClaimButton})
      *o = Obj("Hud");
    for (auto* o : {&f->FailBox2, &f->Car1, &f->PauseBox}) *o = Obj("Panel", false);
    f->FreePrompt = Obj("Prompt", false);
    for (int i = 0; i < 4; ++i) f->failContinue.push_back(Obj("Continue" + std::to_string(i), false));
    f->DistanceValue = Label("Distance");
    f->CashValue = Label("Cash");
    f->LastPosition = Obj("LastPosition");
    // A point unlike any other position in the scene, so a vehicle found there can only have been
    // put back by a continue.
    f->LastPosition->transform().SetPosition({1, 2, 3});
    vehicle = Obj("Vehicle");
    vehicle->tag = "Player";
    vehicle->AddComponent<engine::Rigidbody>()->useGravity = false;
    car = vehicle->AddComponent<VehicleController>();
    root->SetActive(true);
    t.Seconds(1.2f);
  }
  FreeModeManeger* f = nullptr;
  VehicleController* car = nullptr;
};

// The stored flag, not the scene, remembers the visit: the second scene is new but the store is
// kept between the two.
TEST_F(FreeDrive, TheFirstVisitShowsThePromptOnce) {
  CreateDrive();
  EXPECT_TRUE(Shown(f->FreePrompt));
  EXPECT_EQ(Prefs::GetInt("offroadPrompt"), 1);
  t.engine.DestroyImmediate(root);
  CreateDrive();
  EXPECT_FALSE(Shown(f->FreePrompt));
}

TEST_F(FreeDrive, EveryMishapOffersAContinueAsOftenAsThePlayerWants) {
  CreateDrive();
  using Setup = void (*)(FreeModeManeger&);
  // The lambdas capture nothing, so they convert to plain function pointers and act on the drive
  // passed in.
  struct Case {
    Setup mishap;
    int box;
  } cases[] = {{[](FreeModeManeger& d) { d.workerKilled = true; }, 1},
               {[](FreeModeManeger& d) { d.helthbar->fillAmount = 0; }, 2},
               {[](FreeModeManeger& d) { d._DownFall = true; }, 3},
               {[](FreeModeManeger& d) { d._DownFall = d.workerKilled = true; }, 1},
               {[](FreeModeManeger& d) { d._DownFall = true; }, 3}};
  for (const Case& c : cases) {
    // Box 1 stands for a killed worker, 2 for empty health and 3 for a fall; when a fall and a
    // killed worker coincide, the worker's box wins. The repeated fall at the end shows that a
    // continue is not used up.
    c.mishap(*f);
    t.Frames(1);
    for (int b = 1; b < 4; ++b) EXPECT_EQ(Shown(f->failContinue[b]), b == c.box) << "box " << b;
    EXPECT_TRUE(vehicle->GetComponent<engine::Rigidbody>()->isKinematic);
    // Moved away first, so the position below proves that Continue brought the vehicle back.
    vehicle->transform().SetPosition({40, 0, 40});
    f->Continue();
    EXPECT_EQ(vehicle->transform().position(), engine::Vec3(1, 2, 3));
    EXPECT_EQ(f->helthbar->fillAmount, 1);
    EXPECT_FALSE(vehicle->GetComponent<engine::Rigidbody>()->isKinematic);
    // The same drive serves all cases, so a mishap that outlived its continue would disturb the
    // box checks of the next one.
    t.Frames(1);
  }
  // The result box belongs to declining a continue, which this test never does.
  EXPECT_FALSE(Shown(f->FailBox2));
}

// 12.5 km for 1000 coins makes 80 a kilometre; at that rate 0.01 km is 0.8 of a coin, and the
// expected 0 shows that it is not rounded up to 1.
TEST_F(FreeDrive, TheResultShowsTheDistanceAndPaysItsCoinsOnce) {
  struct Case {
    float km;
    bool doubled;
    const char* distance;
    int coins;
  } cases[] = {{12.5f, false, "12.5km", 1000}, {12.5f, true, "12.5km", 2000}, {0.01f, false, "0.01km", 0}};
  for (const Case& c : cases) {
    Prefs::DeleteAll();
    Prefs::SetInt("Tcoins", 10);
    CreateDrive();
    car->distanceTravelled = c.km;
    f->_DownFall = true;
    // The frame lets the drive notice the fall and offer its box, which declining must then hide.
    t.Frames(1);
    f->DonotContinue();
    EXPECT_FALSE(Shown(f->failContinue[3]));
    EXPECT_TRUE(Shown(f->FailBox2));
    // Doubling comes before any of the paying calls below, so the single payment already holds the
    // doubled sum.
    if (c.doubled) f->GrantDoubleRewards();
    EXPECT_EQ(f->DistanceValue->text, c.distance);
    EXPECT_EQ(f->CashValue->text, std::to_string(c.coins));
    // Three ways out that could each pay; the balance may grow just once, from 10 to 1010, or to
    // 2010 when doubled.
    f->Home();
    f->Retry();
    f->PayRewardOnce();
    EXPECT_EQ(Prefs::GetInt("Tcoins"), 10 + c.coins);
    t.engine.DestroyImmediate(root);
  }
}

TEST_F(FreeDrive, ACheckpointMovesTheRespawnPointToItsTrackAtTheVehiclesHeight) {
  CreateDrive();
  auto* fall = vehicle->AddComponent<fallDown>();
  vehicle->transform().SetPosition({10, 4.5f, 20});
  vehicle->transform().SetEulerAngles({0, 90, 0});
  GameObject* checkpoint = Obj("CheckPoint");
  checkpoint->tag = "CheckPoint";
  checkpoint->transform().SetPosition({12, 0, 25});
  // Called directly, so no physics contact is needed. The respawn point takes x and z from the
  // checkpoint and height and heading from the vehicle, while CollidePosition keeps the
  // checkpoint's own position.
  fall->UpdatePosition(*checkpoint);
  EXPECT_EQ(f->LastPosition->transform().position(), engine::Vec3(12, 4.5f, 25));
  // A tolerance is used because the angle is turned into a rotation and back.
  EXPECT_NEAR(f->LastPosition->transform().eulerAngles().y, 90, 1e-3f);
  EXPECT_EQ(fall->CollidePosition, engine::Vec3(12, 0, 25));
}

class Spawner : public OffroadScene {};

// Vehicle 3 is the template at index 2, and 0 also gives index 0 instead of going below it.
// Mission 2 spawns at P2, x = 20, but in the free mode the mission is ignored and P1 is used.
TEST_F(Spawner, CreatesTheChosenTemplateAtTheMissionsSpawnPoint) {
  struct Case {
    const char* mode;
    int bus, mission;
    const char* vehicle;
    engine::Vec3 at;
  } cases[] = {{"Challange", 3, 2, "Template2", {20, 0, 0}},
               {"Challange", 0, 1, "Template0", {10, 0, 0}},
               {"Free", 6, 2, "Template5", {10, 0, 0}}};
  for (const Case& c : cases) {
    Prefs::DeleteAll();
    Prefs::SetString("MODE", c.mode);
    Prefs::SetInt("SELECTED_BUS", c.bus);
    level::levelno = c.mission;
    root = t.engine.CreateGameObject("Spawn");
    root->SetActive(false);
    auto* spawner = root->AddComponent<tuktukManage>();
    // Not under root, so it has to be destroyed separately at the end of each pass.
    GameObject* templates = t.engine.CreateGameObject("Templates");
    for (int k = 0; k < 6; ++k)
      spawner->TukTukTemplateList.push_back(Obj("Template" + std::to_string(k), false, templates));
    for (int p = 1; p <= 3; ++p) Obj("P" + std::to_string(p))->transform().SetPosition({p * 10.f, 0, 0});
    root->SetActive(true);
    t.Frames(1);
    ASSERT_TRUE(spawner->Auto) << c.mode << c.bus;
    // The created vehicle carries its template's name unchanged, which is how the test knows which
    // one was chosen.
    EXPECT_EQ(spawner->Auto->name, c.vehicle);
    EXPECT_EQ(spawner->Auto->transform().position(), c.at);
    // All three go before the next pass, which builds objects with the same names again.
    t.engine.DestroyImmediate(spawner->Auto.get());
    t.engine.DestroyImmediate(root);
    t.engine.DestroyImmediate(templates);
  }
}

}  // namespace
}  // namespace offroad_test

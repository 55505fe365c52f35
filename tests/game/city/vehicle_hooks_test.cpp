// The game's hooks on the player's car: readouts, the vehicle sound switch, the control scheme,
// the trigger tags, the view switch and the minimap's default target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/vehicle/MiniMapController.h"
#include "engine/vehicle/MiniMapItem.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleTouchControls.h"
#include "engine/vehicle/VehicleTypes.h"
#include "game/city/CityTypes.h"
#include "game/city/LevelManager.h"
#include "game/city/VehicleController.h"
#include "game/city/VehicleControllerTargets.h"
#include "game/shared/PlayBackGroundMusic.h"

namespace {

using engine::GameObject;
using engine::Prefs;
using engine::Vec3;

class FakeMission : public engine::Component, public IMissionVehicleTarget {
 public:
  bool movePassengers = false;
  bool downFall = false, passengerKilled = false, workerKilled = false, civilianKilled = false;
  engine::Image* HealthBar() override { return nullptr; }
  bool MovePassengers() const override { return movePassengers; }
  void SetDownFall() override { downFall = true; }
  void SetPassengerKilled() override { passengerKilled = true; }
  void SetWorkerKilled() override { workerKilled = true; }
  void SetCivilianKilled() override { civilianKilled = true; }
};

class FakeOffRoadFree : public engine::Component, public IOffRoadFreeVehicleTarget {
 public:
  bool downFall = false, workerKilled = false;
  engine::Image* HealthBar() override { return nullptr; }
  void SetDownFall() override { downFall = true; }
  void SetWorkerKilled() override { workerKilled = true; }
};

class VehicleHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::DeleteAll();
    engine::RegisterPhysicsComponents();
    engine::RegisterVehicleComponents();
    RegisterCityComponents();
  }
  void TearDown() override { Prefs::DeleteAll(); }

  VehicleController* MakeCar(Vec3 at = {}) {
    GameObject* o = t.engine.CreateGameObject("Car");
    o->tag = "Player";
    o->transform().SetPosition(at);
    body = o->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    o->AddComponent<engine::BoxCollider>();
    car = o->AddComponent<VehicleController>();
    return car;
  }
  LevelManager* MakeCityController() {
    GameObject* o = t.engine.CreateGameObject("LevelManager");
    o->SetActive(false);
    auto* lm = o->AddComponent<LevelManager>();
    LevelManager::StaticInstance = lm;
    return lm;
  }
  engine::AudioSource* MakeSource(const char* name, bool enabled = true) {
    GameObject* o = t.engine.CreateGameObject(name);
    auto* s = o->AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    s->loop = true;
    s->clip = clip;
    s->SetEnabled(enabled);
    return s;
  }
  // One engine step of the car moving at v (world units per second) for dt.
  void Step(Vec3 v, float dt = 0.02f) {
    car->transform().SetPosition(car->transform().position() + v * dt);
    body->SetVelocity(v);
    car->FixedUpdate();
  }
  void Enter(GameObject& trigger) {
    auto* c = trigger.GetComponent<engine::Collider>();
    ASSERT_NE(c, nullptr);
    car->OnTriggerEnter(*c);
  }
  GameObject* MakeTrigger(const char* tag, Vec3 at = {0, 0, 50}) {
    GameObject* o = t.engine.CreateGameObject(tag);
    o->tag = tag;
    o->transform().SetPosition(at);
    o->AddComponent<engine::BoxCollider>()->isTrigger = true;
    return o;
  }

  testing_support::TestEngine t;
  engine::AudioClipPtr clip = engine::AudioClip::Create("hum", 10.0f);
  VehicleController* car = nullptr;
  engine::Rigidbody* body = nullptr;
};

// ---- readouts ----

TEST_F(VehicleHooks, SpeedReadoutsFollowTheVelocity) {
  MakeCar();
  Step({3, 0, 4});
  EXPECT_FLOAT_EQ(car->speed, 5 * 3.6f);
  EXPECT_FLOAT_EQ(car->mySpeed, 5 * 3.7f);
}

TEST_F(VehicleHooks, OdometerCountsForwardDrivingAndUnwindsWhenReversingNeverBelowZero) {
  Prefs::SetInt("CityMode", 4);
  MakeCar();
  Step({0, 0, 0});  // first step at rest: nothing counted
  EXPECT_EQ(car->distanceTravelled, 0.0f);
  for (int i = 0; i < 50; ++i) Step({0, 0, 10});  // 10 m forward
  EXPECT_NEAR(car->distanceTravelled, 0.010f, 1e-5f);
  for (int i = 0; i < 25; ++i) Step({0, 0, -10});  // 5 m back
  EXPECT_NEAR(car->distanceTravelled, 0.005f, 1e-5f);
  for (int i = 0; i < 50; ++i) Step({0, 0, -10});  // 10 m more back
  EXPECT_EQ(car->distanceTravelled, 0.0f);
}

TEST_F(VehicleHooks, OdometerFollowsTheCarsMotionNotTheReversePermission) {
  // One 100 m step from a readout of 1 km. A brake touch at speed withdraws the reverse permission
  // until the car nearly stops; forward driving still counts up.
  struct Case {
    const char* what;
    bool permission;
    float velocity;  // along the car's forward axis, units per second
    int gear;
    float after;
  } cases[] = {
      {"forward", true, 20, 1, 1.1f},
      {"forward after a brake touch", false, 20, 1, 1.1f},
      {"rolling back", true, -20, 1, 0.9f},
      {"reversing", false, -3, -1, 0.9f},
      {"reverse gear, nearly stopped", false, -0.5f, -1, 0.9f},
      {"nearly stopped", true, 0.5f, 1, 1.0f},
  };
  Prefs::SetInt("CityMode", 4);
  MakeCar();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    car->transform().SetPosition({});
    car->distanceTravelled = 1;
    car->lastPosition = {};
    car->canGoReverseNow = c.permission;
    car->direction = c.gear;
    car->transform().SetPosition({0, 0, 100});
    body->SetVelocity({0, 0, c.velocity});
    car->FixedUpdate();
    EXPECT_NEAR(car->distanceTravelled, c.after, 1e-5f);
  }
}

TEST_F(VehicleHooks, DistanceReadoutByMode) {
  struct Case {
    int mode;
    const char* subMode;
    bool odometer;
  } cases[] = {
      {1, "", false},       {2, "", false},     {3, "Challange", false}, {4, "", true},
      {5, "Challange", true}, {5, "Free", true},  {1, "Free", true},  // left over from an off-road drive
      {6, "Free", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + c.subMode);
    Prefs::SetInt("CityMode", c.mode);
    Prefs::SetString("MODE", c.subMode);
    testing_support::TestEngine fresh;  // a new scene load per case
    engine::RegisterPhysicsComponents();
    engine::RegisterVehicleComponents();
    GameObject* o = fresh.engine.CreateGameObject("Car");
    auto* b = o->AddComponent<engine::Rigidbody>();
    b->useGravity = false;
    auto* v = o->AddComponent<VehicleController>();
    GameObject* hub = fresh.engine.CreateGameObject("LevelManager");
    hub->SetActive(false);
    auto* lm = hub->AddComponent<LevelManager>();
    LevelManager::StaticInstance = lm;
    lm->targetPosition = {0, 0, 300};
    o->transform().SetPosition({0, 0, 100});
    b->SetVelocity({0, 0, 10});
    v->canGoReverseNow = true;
    v->FixedUpdate();
    if (c.odometer)
      EXPECT_NEAR(v->distanceTravelled, 0.1f, 1e-5f);  // from the origin, in km
    else
      EXPECT_FLOAT_EQ(v->distanceTravelled, 200.0f);  // to the level's target
  }
}

TEST_F(VehicleHooks, CityCareerWithoutControllerLeavesTheDistanceAlone) {
  Prefs::SetInt("CityMode", 2);
  MakeCar({0, 0, 100});
  car->distanceTravelled = 42;
  Step({0, 0, 10});
  EXPECT_EQ(car->distanceTravelled, 42.0f);
}

// ---- vehicle sound switch ----

TEST_F(VehicleHooks, VehicleSoundOnStartsTheSceneButNotItsMusicPlayers) {
  engine::AudioSource* horn = MakeSource("Horn", false);
  engine::AudioSource* music = MakeSource("Music");
  engine::AudioSource* selection = MakeSource("MusicSelection");
  engine::AudioSource* kept = MakeSource("Jingle");
  t.engine.DontDestroyOnLoad(&kept->gameObject());
  GameObject* bgObject = t.engine.CreateGameObject("BackgroundMusic");
  auto* bgSource = bgObject->AddComponent<engine::AudioSource>();
  bgSource->playOnAwake = false;
  bgSource->clip = clip;
  bgObject->AddComponent<PlayBackGroundMusic>();  // keeps itself across loads
  Prefs::SetInt("VSound", 0);

  MakeCar();  // the setting is applied when the car is created
  EXPECT_TRUE(horn->enabled());
  EXPECT_TRUE(horn->isPlaying());
  EXPECT_FALSE(music->isPlaying());
  EXPECT_FALSE(selection->isPlaying());
  EXPECT_FALSE(kept->isPlaying());
  EXPECT_FALSE(bgSource->isPlaying());

  // Every time it is applied.
  horn->Stop();
  car->SoundSettingMenu();
  EXPECT_TRUE(horn->isPlaying());
  EXPECT_FALSE(music->isPlaying());
}

TEST_F(VehicleHooks, VehicleSoundOffSilencesTheSceneMusicIncludedButNotTheMenusMusic) {
  engine::AudioSource* horn = MakeSource("Horn");
  engine::AudioSource* music = MakeSource("Music");
  engine::AudioSource* kept = MakeSource("Jingle");
  engine::AudioSource* song = MakeSource("MusicSelection");
  t.engine.DontDestroyOnLoad(&kept->gameObject());
  horn->Play();
  music->Play();
  kept->Play();
  song->Play();
  Prefs::SetInt("VSound", 1);
  MakeCar();
  EXPECT_FALSE(horn->isPlaying());
  EXPECT_FALSE(horn->enabled());
  EXPECT_FALSE(music->isPlaying());
  EXPECT_FALSE(music->enabled());
  EXPECT_TRUE(kept->isPlaying());
  EXPECT_TRUE(kept->enabled());
  EXPECT_TRUE(song->isPlaying()) << "the song the player picked plays on";
  EXPECT_TRUE(song->enabled());

  // And back on: the scene's sounds come back, its music stays with the music switch.
  Prefs::SetInt("VSound", 0);
  car->SoundSettingMenu();
  EXPECT_TRUE(horn->isPlaying());
  EXPECT_FALSE(music->isPlaying());
}

TEST_F(VehicleHooks, OtherStoredVehicleSoundValuesChangeNothing) {
  engine::AudioSource* horn = MakeSource("Horn");
  engine::AudioSource* idle = MakeSource("Idle", false);
  horn->Play();
  Prefs::SetInt("VSound", 2);
  MakeCar();
  EXPECT_TRUE(horn->isPlaying());
  EXPECT_FALSE(idle->enabled());
}

TEST_F(VehicleHooks, ControlSchemeFollowsTheStoredChoice) {
  struct Case {
    int stored;
    int scheme;
    const char* log;
  } cases[] = {{1, 0, "controll Buttons..."}, {2, 2, "controll Steering..."}, {0, 2, nullptr}, {3, 2, nullptr}};
  auto* controls = t.engine.CreateGameObject("Controls")->AddComponent<engine::VehicleTouchControls>();
  MakeCar();
  t.Frames(1);  // the car finds the touch controls when it starts
  ASSERT_EQ(car->mobileButtonScript.get(), controls);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    controls->controllerType = 2;
    engine::Log::ClearCaptured();
    Prefs::SetInt("controll", c.stored);
    car->SoundSettingMenu();
    EXPECT_EQ(controls->controllerType, c.scheme);
    if (c.log) {
      EXPECT_TRUE(engine::Log::Contains(c.log));
    }
  }
}

// ---- start ----

TEST_F(VehicleHooks, OffRoadCarPausesItsOwnSourceAtStart) {
  Prefs::SetInt("CityMode", 5);
  MakeCar();
  auto* own = car->gameObject().AddComponent<engine::AudioSource>();
  own->clip = clip;
  own->Play();
  t.Frames(1);
  EXPECT_EQ(car->myaudio.get(), own);
  EXPECT_TRUE(own->isPaused());
}

// ---- triggers ----

TEST_F(VehicleHooks, WaterStopsTheCareerClocksAndShowsTheFade) {
  LevelManager* lm = MakeCityController();
  lm->canCountTime = true;
  GameObject* fade = t.engine.CreateGameObject("Fade");
  fade->SetActive(false);
  lm->levelFailFade = fade;
  MakeCar();
  Enter(*MakeTrigger("Water"));
  EXPECT_FALSE(lm->canCountTime);
  EXPECT_TRUE(fade->activeSelf());
}

TEST_F(VehicleHooks, MissionTriggers) {
  Prefs::SetInt("CityMode", 5);
  Prefs::SetString("MODE", "Challange");
  auto* mission = t.engine.CreateGameObject("Mission")->AddComponent<FakeMission>();
  MakeCar();
  auto* own = car->gameObject().AddComponent<engine::AudioSource>();
  own->playOnAwake = false;
  own->clip = clip;
  t.Frames(1);

  mission->movePassengers = true;
  Enter(*MakeTrigger("Passenger"));
  EXPECT_FALSE(mission->passengerKilled);  // walking to the vehicle
  EXPECT_FALSE(own->isPlaying());
  mission->movePassengers = false;
  Enter(*MakeTrigger("Passenger"));
  EXPECT_TRUE(mission->passengerKilled);
  EXPECT_TRUE(own->isPlaying());
  Enter(*MakeTrigger("Worker"));
  EXPECT_TRUE(mission->workerKilled);
  Enter(*MakeTrigger("civilian"));
  EXPECT_TRUE(mission->civilianKilled);
  Enter(*MakeTrigger("DownStage"));
  EXPECT_TRUE(mission->downFall);
}

TEST_F(VehicleHooks, OffRoadFreeDriveTriggersAndGift) {
  Prefs::SetInt("CityMode", 5);
  Prefs::SetString("MODE", "Free");
  Prefs::SetInt("Tcoins", 1000);
  auto* freeDrive = t.engine.CreateGameObject("OffRoadFree")->AddComponent<FakeOffRoadFree>();
  auto* mission = t.engine.CreateGameObject("Mission")->AddComponent<FakeMission>();
  MakeCar();
  Enter(*MakeTrigger("Worker"));
  Enter(*MakeTrigger("DownStage"));
  Enter(*MakeTrigger("civilian"));
  EXPECT_TRUE(freeDrive->workerKilled);
  EXPECT_TRUE(freeDrive->downFall);
  EXPECT_FALSE(mission->workerKilled);
  EXPECT_FALSE(mission->civilianKilled);
  engine::Ref<GameObject> gift = MakeTrigger("Gift");
  Enter(*gift);
  EXPECT_EQ(Prefs::GetInt("Tcoins"), 1100);
  t.Frames(1);
  EXPECT_FALSE(gift);
}

TEST_F(VehicleHooks, CityGiftPaysOnceShowsTheEffectAndLosesItsMapIcon) {
  Prefs::SetInt("CityMode", 4);
  t.engine.activeScene()->name = "Play2";
  GameObject* effect = t.engine.CreateGameObject("GiftCoin");
  MakeCar();
  t.Frames(1);
  ASSERT_EQ(car->GiftCoinobject.get(), effect);
  EXPECT_FALSE(effect->activeSelf());  // hidden until a gift is collected

  engine::Ref<GameObject> gift = MakeTrigger("Gift");
  auto* item = gift->AddComponent<engine::MiniMapItem>();
  Enter(*gift);
  Enter(*gift);  // a second collider of the car, same step
  EXPECT_EQ(Prefs::GetInt("Tcoins"), 150);
  EXPECT_TRUE(effect->activeSelf());
  EXPECT_TRUE(item->hidden());
  t.Frames(1);
  EXPECT_FALSE(gift);
}

TEST_F(VehicleHooks, GiftReachedByTwoCollidersInOnePhysicsStepPaysOnce) {
  Prefs::SetInt("CityMode", 4);
  MakeCar();
  // A second collider on a child: two collider pairs with the gift.
  GameObject* bumper = t.engine.CreateGameObject("Bumper", &car->transform());
  bumper->transform().SetLocalPosition({0, 0, 1});
  bumper->AddComponent<engine::BoxCollider>();
  t.Frames(1);
  engine::Ref<GameObject> gift = MakeTrigger("Gift", {0, 0, 0.5f});
  gift->transform().SetLocalScale({4, 4, 4});
  t.Frames(2);
  EXPECT_EQ(Prefs::GetInt("Tcoins"), 150);
  EXPECT_FALSE(gift);
}

TEST_F(VehicleHooks, GiftOutsideFreeDriveIsIgnored) {
  Prefs::SetInt("CityMode", 1);
  MakeCar();
  engine::Ref<GameObject> gift = MakeTrigger("Gift");
  Enter(*gift);
  t.Frames(1);
  EXPECT_EQ(Prefs::GetInt("Tcoins"), 0);
  EXPECT_TRUE(gift);
}

// A gift and its coins, or a splash into water: one-shots through the car's own source while vehicle
// sounds are on; nothing with "VSound" 1, also before the setting has switched the source off.
struct PickupCase {
  const char* name;
  const char* tag;
  int vsound;
  bool heard;
};

class PickupSounds : public VehicleHooks, public ::testing::WithParamInterface<PickupCase> {};

TEST_P(PickupSounds, PlayThroughTheCarsSourceWhileVehicleSoundsAreOn) {
  const PickupCase& c = GetParam();
  Prefs::SetInt("CityMode", 4);
  MakeCar();
  auto* source = car->gameObject().AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  car->giftSound = engine::AudioClip::Create("gift", 0.4f);
  car->coinSound = engine::AudioClip::Create("coin", 0.4f);
  car->waterSound = engine::AudioClip::Create("water", 0.4f);
  t.Frames(1);
  Prefs::SetInt("VSound", c.vsound);
  ASSERT_FALSE(source->isPlaying());
  Enter(*MakeTrigger(c.tag));
  EXPECT_EQ(source->isPlaying(), c.heard);
  EXPECT_EQ(source->clip, nullptr);  // one-shots: the source keeps its own clip
}

INSTANTIATE_TEST_SUITE_P(Pickups, PickupSounds,
                         ::testing::Values(PickupCase{"Gift", "Gift", 0, true}, PickupCase{"GiftSoundOff", "Gift", 1, false},
                                           PickupCase{"Water", "Water", 0, true},
                                           PickupCase{"WaterSoundOff", "Water", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- view switch and minimap ----

TEST_F(VehicleHooks, ViewSwitchCyclesByMode) {
  using engine::CameraMode;
  struct Case {
    int mode;
    bool wheel, hood;
    std::vector<CameraMode> views;  // after each switch
    std::vector<bool> driverShown;
  } cases[] = {
      {2, true, true, {CameraMode::WHEEL, CameraMode::FPS, CameraMode::TPS, CameraMode::WHEEL}, {true, false, true, true}},
      {4, true, false, {CameraMode::WHEEL, CameraMode::TPS, CameraMode::WHEEL}, {true, true, true}},
      {4, false, true, {CameraMode::FPS, CameraMode::TPS}, {false, true}},
      {5, true, true, {CameraMode::WHEEL, CameraMode::TPS, CameraMode::WHEEL}, {true, true, true}},
      {7, false, true, {CameraMode::TPS, CameraMode::TPS}, {true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Prefs::SetInt("CityMode", c.mode);
    testing_support::TestEngine fresh;
    engine::RegisterPhysicsComponents();
    engine::RegisterVehicleComponents();
    GameObject* o = fresh.engine.CreateGameObject("Car");
    o->AddComponent<engine::Rigidbody>()->useGravity = false;
    o->AddComponent<VehicleController>();
    GameObject* driver = fresh.engine.CreateGameObject("Driver", &o->transform());
    auto* cam = fresh.engine.CreateGameObject("Camera")->AddComponent<engine::VehicleCamera>();
    cam->SetTarget(o);
    cam->driverModel = driver;
    if (c.wheel) cam->wheelCam = &fresh.engine.CreateGameObject("WheelCam", &o->transform())->transform();
    if (c.hood) cam->hoodCam = &fresh.engine.CreateGameObject("HoodCam", &o->transform())->transform();
    fresh.Frames(1);
    for (size_t i = 0; i < c.views.size(); ++i) {
      SCOPED_TRACE(i);
      cam->ChangeCamera();
      EXPECT_EQ(cam->cameraMode, c.views[i]);
      EXPECT_EQ(driver->activeSelf(), c.driverShown[i]);
    }
  }
}

TEST_F(VehicleHooks, MiniMapFollowsTheChosenCarUnlessTheSceneSetsItsTarget) {
  Prefs::SetInt("CarID", 1);
  GameObject* car0 = t.engine.CreateGameObject("Car0");
  GameObject* car1 = t.engine.CreateGameObject("Car1");
  auto makeMap = [&](engine::Transform* target) {
    GameObject* o = t.engine.CreateGameObject("Map");
    o->SetActive(false);
    auto* map = o->AddComponent<engine::MiniMapController>();
    map->AllCars = {car0, car1};
    map->m_Target = target;
    o->SetActive(true);
    return map;
  };
  EXPECT_EQ(makeMap(nullptr)->m_Target.get(), &car1->transform());
  EXPECT_EQ(makeMap(&car0->transform())->m_Target.get(), &car0->transform());
  Prefs::SetInt("CarID", 5);
  EXPECT_EQ(makeMap(nullptr)->m_Target.get(), nullptr);
}

TEST_F(VehicleHooks, DinosaurCrashSoundIsAOneShotSourceOnTheCar) {
  MakeCar();
  car->crashClips = {clip};
  car->crashVolume = 0.4f;
  car->PlaySoundCarCrash();
  engine::AudioSource* crash = car->crashSound.get();
  ASSERT_NE(crash, nullptr);
  EXPECT_EQ(crash->transform().parent(), &car->transform());
  EXPECT_EQ(crash->gameObject().name, car->crashSoundName);
  EXPECT_FLOAT_EQ(crash->volume, 0.4f);
  EXPECT_FALSE(crash->loop);
  EXPECT_TRUE(crash->isPlaying());
}

TEST_F(VehicleHooks, CreaturesSeeTheCarsTransform) {
  MakeCar();
  IPlayer& player = *car;
  EXPECT_EQ(&player.GetTransform(), &car->transform());
}

}  // namespace

// The small HUD controls (door, horn, gear label), the desktop picture keys and the editor hints
// on fields.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "TestEngine.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/FrameCapture.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleCamera.h"
#include "game/hud/BIkeRotation.h"
#include "game/hud/CarDoorAnimation.h"
#include "game/city/CityTypes.h"
#include "game/city/FinishLine.h"
#include "game/hud/GearControl.h"
#include "game/hud/EditorFieldAttributes.h"
#include "game/city/LevelManager.h"
#include "game/city/ScreenShot.h"
#include "game/hud/horn.h"

namespace {

using engine::GameObject;
using engine::InputFeed;
using engine::KeyCode;
using engine::Prefs;

class HudControls : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::DeleteAll();
    RegisterCityComponents();
  }
  void TearDown() override {
    LevelManager::StaticInstance.Reset();
    engine::FrameCapture::SetSource(nullptr);
    Prefs::DeleteAll();
  }
  // A city controller that is never switched on, with two cars; the second has a door animator.
  engine::Animator* CityCars() {
    GameObject* level = t.engine.CreateGameObject("Level");
    level->SetActive(false);
    LevelManager* lm = level->AddComponent<LevelManager>();
    lm->AllCars.push_back(t.engine.CreateGameObject("Car0"));
    GameObject* car = t.engine.CreateGameObject("Car1");
    lm->AllCars.push_back(car);
    LevelManager::StaticInstance = lm;
    return t.engine.CreateGameObject("Body", &car->transform())->AddComponent<engine::Animator>();
  }
  testing_support::TestEngine t;
};

TEST_F(HudControls, DoorButtonTogglesTheChosenCarsDoor) {
  engine::Animator* animator = CityCars();
  Prefs::SetInt("CarID", 1);
  auto* door = t.engine.CreateGameObject("DoorButton")->AddComponent<CarDoorAnimation>();
  t.Frames(1);
  ASSERT_EQ(door->caranimtor.get(), animator);
  EXPECT_EQ(door->playerCar.get(), &LevelManager::StaticInstance->AllCars[1]->transform());
  for (bool open : {true, false, true}) {
    door->DoorOpenAnim();
    EXPECT_EQ(door->isDoorOpened, open);
    EXPECT_EQ(animator->GetBool("opendoor"), open);
    EXPECT_EQ(animator->GetBool("closedoor"), !open);
  }
  door->CloseDoorSR();
  EXPECT_FALSE(door->isDoorOpened);
  EXPECT_TRUE(animator->GetBool("closedoor"));
}

TEST_F(HudControls, DoorButtonFollowsTheCarTheLevelDrivesAndIsHarmlessWithoutAnAnimator) {
  struct Case {
    int carId;
    int car;  // the one the level drives: the stored id clamped to the list
  } cases[] = {{7, 1}, {-3, 0}};
  engine::Animator* animator = CityCars();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.carId);
    Prefs::SetInt("CarID", c.carId);
    GameObject* button = t.engine.CreateGameObject("DoorButton");
    auto* door = button->AddComponent<CarDoorAnimation>();
    t.Frames(1);
    EXPECT_EQ(door->playerCar.get(), &LevelManager::StaticInstance->AllCars[c.car]->transform());
    EXPECT_EQ(door->caranimtor.get(), c.car == 1 ? animator : nullptr);
    door->DoorOpenAnim();  // car 0 has no animator: only the flag changes
    EXPECT_TRUE(door->isDoorOpened);
    engine::DestroyImmediate(button);
  }
}

TEST_F(HudControls, HornWaitsForItsButtonAndStaysSilentWhenSoundsAreOff) {
  for (bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn ? "sound on" : "sound off");
    GameObject* obj = t.engine.CreateGameObject("Horn");
    auto* source = obj->AddComponent<engine::AudioSource>();
    source->clip = engine::AudioClip::Create("horn", 0.8f);
    source->playOnAwake = true;
    auto* h = obj->AddComponent<horn>();
    t.Frames(1);
    EXPECT_FALSE(source->isPlaying());
    source->SetEnabled(soundOn);  // what the sound setting does to every source
    h->HornBlow();
    t.Frames(1);
    EXPECT_EQ(source->isPlaying(), soundOn);
    engine::DestroyImmediate(obj);
  }
}

TEST_F(HudControls, GearLabelShowsDriveThenReverse) {
  GearControl::GearDirection = true;  // left over from an earlier level
  GameObject* button = t.engine.CreateGameObject("Gear");
  auto* gear = button->AddComponent<GearControl>();
  auto* label = t.engine.CreateGameObject("Label", &button->transform())->AddComponent<engine::Text>();
  t.Frames(1);
  EXPECT_EQ(label->text, "D");
  for (const char* shown : {"R", "D", "R"}) {
    gear->myGear();
    t.Frames(1);
    EXPECT_EQ(label->text, shown);
  }
}

TEST_F(HudControls, TurntableCirclesThePoint) {
  GameObject* point = t.engine.CreateGameObject("Point");
  point->transform().SetPosition({0, 0, 0});
  GameObject* bike = t.engine.CreateGameObject("Bike");
  bike->transform().SetPosition({0, 0, 5});
  bike->AddComponent<BIkeRotation>();
  t.Seconds(1.8f);  // 90 degrees the negative way about the vertical
  EXPECT_NEAR(engine::Vec3::Distance(bike->transform().position(), {-5, 0, 0}), 0, 0.2f);
}

TEST_F(HudControls, PictureKeys) {
  GameObject* hud = t.engine.CreateGameObject("HUD");
  GameObject* map = t.engine.CreateGameObject("Map");
  GameObject* prop = t.engine.CreateGameObject("Prop");
  GameObject* clean = t.engine.CreateGameObject("CleanShot");
  clean->SetActive(false);
  GameObject* camObj = t.engine.CreateGameObject("Camera");
  auto* cam = camObj->AddComponent<engine::VehicleCamera>();
  cam->wheelCam = &t.engine.CreateGameObject("WheelCam")->transform();
  cam->hoodCam = &t.engine.CreateGameObject("HoodCam")->transform();
  auto* finish = t.engine.CreateGameObject("Finish")->AddComponent<FinishLine>();
  auto* shots = t.engine.CreateGameObject("ScreenShot")->AddComponent<ScreenShot>();
  shots->UI = {hud};
  shots->miniMap = {map};
  shots->objectList = {prop};
  shots->turnOnObjects = {clean};
  shots->cam = cam;
  shots->finishLine = finish;
  t.Frames(1);

  InputFeed::PressKey(KeyCode::X);
  InputFeed::PressKey(KeyCode::G);
  t.Frames(2);
  EXPECT_FALSE(hud->activeSelf());
  EXPECT_FALSE(map->activeSelf());
  EXPECT_FALSE(prop->activeSelf());

  InputFeed::PressKey(KeyCode::D);  // without Ctrl: nothing
  t.Frames(2);
  EXPECT_FALSE(shots->isTurnOn);
  InputFeed::Key(KeyCode::LeftControl, true);
  t.Frames(1);
  InputFeed::PressKey(KeyCode::D);
  t.Frames(2);
  InputFeed::Key(KeyCode::LeftControl, false);
  EXPECT_TRUE(shots->isTurnOn);
  EXPECT_TRUE(clean->activeSelf());

  InputFeed::PressKey(KeyCode::T);
  t.Frames(2);
  EXPECT_EQ(finish->minutes, 999);

  // A second V within half a second of real time is ignored, even while the game is paused.
  engine::Time::SetTimeScale(0);
  InputFeed::PressKey(KeyCode::V);
  t.Frames(3);
  InputFeed::PressKey(KeyCode::V);
  t.Frames(3);
  EXPECT_EQ(cam->cameraSwitchCount, 1);
  t.Seconds(0.6f);
  InputFeed::PressKey(KeyCode::V);
  t.Frames(2);
  EXPECT_EQ(cam->cameraSwitchCount, 2);
  engine::Time::SetTimeScale(1);
}

TEST_F(HudControls, PictureKeyWritesNumberedPngsAndSaysWhenThereIsNoFrame) {
  const auto dir = std::filesystem::temp_directory_path() / ("hud_shots_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  EXPECT_TRUE(ScreenShot::WriteFrame(dir).empty());
  EXPECT_TRUE(engine::Log::Contains("ScreenShot: no frame to save"));

  engine::FrameCapture::SetSource([](std::string&) { return std::optional<engine::RgbaImage>(engine::RgbaImage(4, 3)); });
  EXPECT_EQ(ScreenShot::WriteFrame(dir), dir / "screenshots" / "shot-1.png");
  EXPECT_EQ(ScreenShot::WriteFrame(dir), dir / "screenshots" / "shot-2.png");
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "screenshots" / "shot-2.png"));
  std::filesystem::remove_all(dir);
}

// A component the way the scene tools would see one decorated with every kind of hint.
struct Decorated : engine::Component {
  int layers = 0;
  float speed = 0;
  bool flag = false;
  static void Reflect(engine::TypeBuilder<Decorated>& t) {
    t.Field("layers", &Decorated::layers)
        .Attribute<LayerMaskAttribute>()
        .Attribute<SeparatorAttribute>()
        .Field("speed", &Decorated::speed)
        .Attribute<MinMaxRangeAttribute>(0.5f, 9.0f)
        .Field("flag", &Decorated::flag)
        .Attribute<CustomToggleAttribute>("Flag")
        .Attribute<InspectorButtonAttribute>("Reset", 120.0f);
  }
};

TEST_F(HudControls, FieldHintsAreReadableFromTheRegistry) {
  engine::RegisterComponent<Decorated>("Decorated");
  const engine::TypeInfo* info = engine::TypeRegistry::Find("Decorated");
  ASSERT_NE(info, nullptr);
  const engine::FieldInfo* layers = info->FindField("layers");
  EXPECT_NE(layers->Attribute<LayerMaskAttribute>(), nullptr);
  ASSERT_NE(layers->Attribute<SeparatorAttribute>(), nullptr);
  EXPECT_EQ(layers->Attribute<SeparatorAttribute>()->title, "");
  EXPECT_EQ(layers->Attribute<MinMaxRangeAttribute>(), nullptr);
  const auto* range = info->FindField("speed")->Attribute<MinMaxRangeAttribute>();
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->minLimit, 0.5f);
  EXPECT_EQ(range->maxLimit, 9.0f);
  const engine::FieldInfo* flag = info->FindField("flag");
  EXPECT_EQ(flag->Attribute<CustomToggleAttribute>()->title, "Flag");
  EXPECT_EQ(flag->Attribute<InspectorButtonAttribute>()->MethodName, "Reset");
  EXPECT_EQ(flag->Attribute<InspectorButtonAttribute>()->ButtonWidth, 120.0f);

  // The chase camera's own hints.
  const engine::FieldInfo* fov = engine::TypeRegistry::Find("follow")->FindField("minimumFOV");
  EXPECT_EQ(fov->Attribute<SeparatorAttribute>()->title, "Field of view");
  EXPECT_EQ(fov->Attribute<MinMaxRangeAttribute>()->maxLimit, 179.0f);
}

}  // namespace

// ChosenVehiclePicture: the sprite of the stored vehicle choice, nothing stored, the off-road "nothing
// chosen" 0, and stored values past either end (the nearest picture and one error).
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "TestEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"
#include "game/shared/ChosenVehiclePicture.h"
#include "game/shared/SharedTypes.h"

namespace {

class VehiclePictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterUiComponents();
    RegisterSharedComponents();
    engine::Prefs::DeleteAll();
    engine::Log::ClearCaptured();
  }
  void TearDown() override { engine::Prefs::DeleteAll(); }

  // A picture box of the city ("CarID" 0..5) or off road ("SELECTED_BUS" 1..6, 0 nothing chosen),
  // inactive until the box opens.
  ChosenVehiclePicture* Box(bool offroad) {
    auto* o = t.engine.CreateGameObject("Picture");
    o->SetActive(false);
    image = o->AddComponent<engine::Image>();
    auto* p = o->AddComponent<ChosenVehiclePicture>();
    p->key = offroad ? "SELECTED_BUS" : "CarID";
    p->pattern = offroad ? "side_OffroadVehicle{N}" : "side_CityCar{N}";
    p->first = offroad ? 1 : 0;
    p->last = offroad ? 6 : 5;
    p->zeroIsUnset = offroad;
    return p;
  }
  testing_support::TestEngine t;
  engine::Image* image = nullptr;
};

TEST_F(VehiclePictureTest, ShowsTheStoredChoiceAndClampsTheRestWithOneError) {
  struct Case {
    bool offroad;
    std::optional<int> stored;
    const char* sprite;
    bool error;
  };
  const Case cases[] = {
      {false, std::nullopt, "side_CityCar0", false},
      {false, 0, "side_CityCar0", false},
      {false, 3, "side_CityCar3", false},
      {false, 5, "side_CityCar5", false},
      {false, 6, "side_CityCar5", true},
      {false, -1, "side_CityCar0", true},
      {false, INT_MAX, "side_CityCar5", true},
      {false, INT_MIN, "side_CityCar0", true},
      {true, std::nullopt, "side_OffroadVehicle1", false},
      {true, 0, "side_OffroadVehicle1", false},
      {true, 1, "side_OffroadVehicle1", false},
      {true, 4, "side_OffroadVehicle4", false},
      {true, 6, "side_OffroadVehicle6", false},
      {true, 7, "side_OffroadVehicle6", true},
      {true, 42, "side_OffroadVehicle6", true},
      {true, -3, "side_OffroadVehicle1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.offroad ? "SELECTED_BUS " : "CarID ") +
                 (c.stored ? std::to_string(*c.stored) : std::string("not stored")));
    engine::Prefs::DeleteAll();
    engine::Log::ClearCaptured();
    ChosenVehiclePicture* p = Box(c.offroad);
    if (c.stored) engine::Prefs::SetInt(p->key, *c.stored);
    p->gameObject().SetActive(true);
    EXPECT_EQ(image->sprite, c.sprite);
    EXPECT_EQ(engine::Log::Count("has no picture in"), c.error ? 1u : 0u);
    if (c.stored) {
      EXPECT_EQ(engine::Prefs::GetInt(p->key), *c.stored) << "a picture never rewrites the choice";
    }
  }
}

TEST_F(VehiclePictureTest, EachOpeningReadsTheChoiceAgainAndABadOneIsReportedOnce) {
  ChosenVehiclePicture* p = Box(false);
  engine::Prefs::SetInt("CarID", 9);
  for (int k = 0; k < 3; ++k) {
    p->gameObject().SetActive(true);
    p->gameObject().SetActive(false);
  }
  EXPECT_EQ(image->sprite, "side_CityCar5");
  EXPECT_EQ(engine::Log::Count("the vehicle choice \"CarID\" 9 has no picture in 0..5; showing side_CityCar5"), 1u);
  engine::Prefs::SetInt("CarID", 2);
  p->gameObject().SetActive(true);
  EXPECT_EQ(image->sprite, "side_CityCar2");
}

TEST_F(VehiclePictureTest, ASceneFileSetsAnotherObjectsImageByName) {
  engine::Prefs::SetInt("SELECTED_BUS", 3);
  const char* scene = R"({"objects": [
    {"name": "Box", "components": [{"type": "ChosenVehiclePicture", "key": "SELECTED_BUS",
      "pattern": "side_OffroadVehicle{N}", "first": 1, "last": 6, "zeroIsUnset": true, "image": {"ref": 2}}],
     "children": [{"name": "Car", "id": 2, "components": [{"type": "Image", "sprite": "side_OffroadVehicle1"}]}]}
  ]})";
  const auto& log = engine::Log::Captured();
  ASSERT_NE(t.LoadSceneText(scene), nullptr) << (log.empty() ? "" : log.back().text);
  engine::GameObject* car = engine::GameObject::Find("Car");
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->GetComponent<engine::Image>()->sprite, "side_OffroadVehicle3");
}

TEST_F(VehiclePictureTest, NoImageIsOneErrorNotACrash) {
  auto* o = t.engine.CreateGameObject("Bare");
  o->SetActive(false);
  auto* p = o->AddComponent<ChosenVehiclePicture>();
  p->key = "CarID";
  p->pattern = "side_CityCar{N}";
  o->SetActive(true);
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(engine::Log::Count("needs an image, a key and a pattern"), 1u);
}

}  // namespace

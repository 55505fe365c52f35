// The controller as a scene file sets it up: fields by name, references by id, and the handlers
// that the scene's buttons call by name.
#include "CityFixture.h"

namespace city_test {
namespace {

constexpr const char* kScene = R"({"objects": [
  {"name": "LevelManager", "id": 1, "components": [{"type": "LevelManager",
     "AllCars": [{"ref": 10}, {"ref": 11}],
     "CheckPTLevels": [{"ref": 20}, {"ref": 21}],
     "healthItemsCheckPoint": [{"ref": 30}, {"ref": 31}],
     "PlayerPosCheckPT": [{"ref": 40}, {"ref": 41}],
     "checkPTManagerObj": {"ref": 50},
     "pauseMenuObj": {"ref": 60},
     "CheckPTHelp": {"ref": 61},
     "Bonusvalue": 500}]},
  {"name": "Car0", "id": 10}, {"name": "Car1", "id": 11},
  {"name": "Level0", "id": 20, "active": false, "position": [1, 0, 2]},
  {"name": "Level1", "id": 21, "active": false, "position": [300, 0, 40]},
  {"name": "Health0", "id": 30, "active": false}, {"name": "Health1", "id": 31, "active": false},
  {"name": "Start0", "id": 40, "position": [0, 0, 0]},
  {"name": "Start1", "id": 41, "position": [250, 1, 40], "rotation": [0, 90, 0]},
  {"name": "CheckPTManager", "id": 50, "active": false},
  {"name": "PauseMenu", "id": 60, "active": false},
  {"name": "CheckPTHelp", "id": 61, "active": false}
]})";

class CitySceneFile : public CityScene {};

TEST_F(CitySceneFile, LoadsAndStartsACheckPointLevel) {
  Prefs::SetInt("CityMode", 2);
  Prefs::SetInt("CkPointLevelID", 1);
  Prefs::SetInt("CarID", 1);
  Prefs::SetInt("CheckPTHelp", 1);
  ASSERT_NE(t.LoadSceneText(kScene), nullptr) << engine::Log::Captured().back().text;
  t.Frames(1);
  auto* level = engine::FindObjectOfType<LevelManager>();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->Bonusvalue, 500);
  EXPECT_EQ(level->playmode, PlayMode::Checkpoint);
  EXPECT_TRUE(GameObject::Find("Level1"));
  EXPECT_TRUE(GameObject::Find("Health1"));
  EXPECT_FALSE(GameObject::Find("Health0"));
  EXPECT_TRUE(GameObject::Find("CheckPTManager"));
  EXPECT_FALSE(GameObject::Find("Car0"));
  EXPECT_EQ(level->targetPosition, (Vec3{300, 0, 40}));
  EXPECT_EQ(level->playerCar->position(), (Vec3{250, 1, 40}));
  EXPECT_NEAR(level->playerCar->eulerAngles().y, 90, 1e-3f);

  // The HUD pause button calls the menu by name.
  level->gameObject().SendMessage("PauseMenu1");
  EXPECT_TRUE(level->pauseMenuObj->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
}

TEST_F(CitySceneFile, UnknownFieldStopsTheLoadWithOneMessage) {
  engine::Log::ClearCaptured();
  EXPECT_EQ(t.LoadSceneText(R"({"objects": [{"name": "L", "components": [{"type": "LevelManager", "AllCar": []}]}]})"),
            nullptr);
  EXPECT_TRUE(engine::Log::Contains("AllCar"));
}

}  // namespace
}  // namespace city_test

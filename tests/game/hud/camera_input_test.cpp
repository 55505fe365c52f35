// Drags and the cameras they feed: the one-finger rule, listeners that end with their camera, the
// chase camera's damping, height, field of view and its swing when reversing, the orbit camera's
// direction, the minimap follower and the full-map view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/hud/CameraController.h"
#include "game/hud/CameraTumble.h"
#include "game/city/CityTypes.h"
#include "game/hud/InputManager.h"
#include "game/city/LevelManager.h"
#include "game/hud/MinimapSR.h"
#include "game/hud/follow.h"
#include "game/hud/mipmapopenScript.h"

namespace {

using engine::GameObject;
using engine::InputFeed;
using engine::Vec3;

struct Drag {
  float x, y;
};

class CameraInput : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCityComponents();
    engine::Time::SetTimeScale(1);
    InputManager::MouseMoved.RemoveAllListeners();
    listener = InputManager::MouseMoved.AddListener([this](float x, float y) { drags.push_back({x, y}); });
  }
  void TearDown() override {
    InputManager::MouseMoved.RemoveAllListeners();
    LevelManager::StaticInstance.Reset();
    engine::Time::SetTimeScale(1);
  }

  // A city controller that is never switched on, holding only the car the cameras look at.
  GameObject* CityCar(Vec3 position, float yaw) {
    GameObject* level = t.engine.CreateGameObject("Level");
    level->SetActive(false);
    LevelManager* lm = level->AddComponent<LevelManager>();
    GameObject* car = t.engine.CreateGameObject("Car");
    car->transform().SetPosition(position);
    car->transform().SetEulerAngles({0, yaw, 0});
    lm->playerCar = &car->transform();
    LevelManager::StaticInstance = lm;
    return car;
  }

  testing_support::TestEngine t;
  std::vector<Drag> drags;
  int listener = 0;
};

TEST_F(CameraInput, OnlyAOneFingerDragIsReported) {
  struct Case {
    const char* name;
    int fingers;
    bool blockerShown;
    bool reported;
  };
  const Case cases[] = {
      {"one finger", 1, false, true},
      {"two fingers", 2, false, false},
      {"one finger over the blocking panel", 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    drags.clear();
    GameObject* inputObj = t.engine.CreateGameObject("Input");
    auto* input = inputObj->AddComponent<InputManager>();
    GameObject* blocker = t.engine.CreateGameObject("LevelObjects");
    blocker->SetActive(c.blockerShown);
    input->levelObjs1 = blocker;
    for (int f = 0; f < c.fingers; ++f) InputFeed::TouchBegin(f, {100.f + 300 * f, 100});
    t.Frames(1);
    for (int f = 0; f < c.fingers; ++f) InputFeed::TouchMove(f, {130.f + 300 * f, 90});
    t.Frames(1);
    if (c.reported) {
      ASSERT_FALSE(drags.empty());
      // Horizontal movement is scaled by the frame time, vertical is not.
      EXPECT_NEAR(drags.back().x, 30 * testing_support::TestEngine::kFrame, 1e-5);
      EXPECT_FLOAT_EQ(drags.back().y, -10);
    } else {
      EXPECT_TRUE(drags.empty());
    }
    for (int f = 0; f < c.fingers; ++f) InputFeed::TouchEnd(f, {130.f + 300 * f, 90});
    t.Frames(2);
    engine::DestroyImmediate(inputObj);
    engine::DestroyImmediate(blocker);
  }
}

TEST_F(CameraInput, ADestroyedCameraControllerHearsNoMoreDragsAndAReloadLeavesOneListener) {
  InputManager::MouseMoved.RemoveListener(listener);
  const std::string scene = R"({"objects": [{"name": "Cam", "components": [{"type": "CameraController",
                               "_lerpRate": 0}]}]})";
  ASSERT_TRUE(t.LoadSceneText(scene));
  t.Frames(1);
  EXPECT_EQ(InputManager::MouseMoved.size(), 1u);
  auto* cam = engine::FindObjectOfType<CameraController>();
  ASSERT_NE(cam, nullptr);
  InputManager::OnMouseMoved(2, 3);
  EXPECT_FLOAT_EQ(cam->_xRotation, 2);
  EXPECT_FLOAT_EQ(cam->_yYRotation, 3);

  ASSERT_TRUE(t.LoadSceneText(scene));
  t.Frames(1);
  EXPECT_EQ(InputManager::MouseMoved.size(), 1u);

  engine::Destroy(&engine::FindObjectOfType<CameraController>()->gameObject());
  t.Frames(1);
  EXPECT_TRUE(InputManager::MouseMoved.empty());
  InputManager::OnMouseMoved(1, 1);  // nobody listens: nothing happens
}

TEST_F(CameraInput, CameraControllerTurnsByTheDragThenFacesItsTarget) {
  GameObject* target = t.engine.CreateGameObject("Target");
  target->transform().SetPosition({10, 0, 0});
  GameObject* camObj = t.engine.CreateGameObject("Cam");
  auto* cam = camObj->AddComponent<CameraController>();
  cam->target = &target->transform();
  cam->_lerpRate = 0.5f;
  t.Frames(1);
  InputManager::OnMouseMoved(4, 2);
  t.Frames(1);
  // The accumulators fade by half a frame, and the look at the target has the last word.
  EXPECT_FLOAT_EQ(cam->_xRotation, 2);
  EXPECT_FLOAT_EQ(cam->_yYRotation, 1);
  EXPECT_NEAR(camObj->transform().eulerAngles().y, 90, 1e-3);
}

TEST_F(CameraInput, TumbleTurnsWithTheDragOrAgainstItWithoutNaturalMotion) {
  for (bool natural : {true, false}) {
    SCOPED_TRACE(natural ? "natural" : "inverted");
    GameObject* pivot = t.engine.CreateGameObject("Pivot");
    pivot->transform().SetPosition({0, 0, 5});
    GameObject* camObj = t.engine.CreateGameObject("Cam");
    auto* tumble = camObj->AddComponent<CameraTumble>();
    tumble->pivotPoint = &pivot->transform();
    tumble->naturalMotion = natural;
    t.Frames(1);
    ASSERT_TRUE(tumble->camParent);
    EXPECT_EQ(camObj->transform().parent(), &tumble->camParent->transform());
    EXPECT_EQ(tumble->camParent->transform().position(), Vec3(0, 0, 5));

    InputFeed::TouchBegin(0, {100, 100});
    InputFeed::TouchBegin(1, {500, 100});  // another finger never turns it
    t.Frames(1);
    InputFeed::TouchMove(0, {110, 100});
    InputFeed::TouchMove(1, {900, 100});
    t.Frames(1);
    float yaw = tumble->camParent->transform().eulerAngles().y;
    if (yaw > 180) yaw -= 360;
    EXPECT_NEAR(yaw, natural ? 3 : -3, 1e-3);  // 0.3 degrees a pixel
    InputFeed::TouchEnd(0, {110, 100});
    InputFeed::TouchEnd(1, {900, 100});
    t.Frames(2);
    engine::DestroyImmediate(tumble->camParent.get());
    engine::DestroyImmediate(pivot);
  }
}

class ChaseCamera : public CameraInput {
 protected:
  // A car at the origin facing +z and the camera; one frame at rest puts the camera behind the car.
  void Make() {
    car = t.engine.CreateGameObject("Car");
    body = car->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    GameObject* camObj = t.engine.CreateGameObject("Camera");
    camObj->transform().SetPosition({30, 9, 40});
    cam = camObj->AddComponent<engine::Camera>();
    chase = camObj->AddComponent<follow>();
    chase->playerCar = &car->transform();
    t.Frames(1);
  }
  // The car turned to `yaw`, reported moving at `localVelocity` in its own frame, then one frame.
  void Drive(float yaw, Vec3 localVelocity) {
    car->transform().SetEulerAngles({0, yaw, 0});
    body->SetVelocity(car->transform().rotation() * localVelocity);
    t.Frames(1);
  }
  // The camera's bearing from the car on the ground plane, in degrees (0: behind a car facing +z).
  float Bearing() const {
    Vec3 d = car->transform().position() - cam->transform().position();
    return std::atan2(d.x, d.z) * engine::kRad2Deg;
  }
  float Height() const { return cam->transform().position().y - car->transform().position().y; }
  void TearDown() override {
    if (car) engine::DestroyImmediate(car);
    if (cam) engine::DestroyImmediate(&cam->gameObject());
    car = nullptr;
    cam = nullptr;
    CameraInput::TearDown();
  }
  GameObject* car = nullptr;
  engine::Rigidbody* body = nullptr;
  engine::Camera* cam = nullptr;
  follow* chase = nullptr;
};

TEST_F(ChaseCamera, StartsBehindTheCarAndComesBackBehindItWhenTheCarIsPutElsewhere) {
  Make();
  EXPECT_NEAR(Bearing(), 0, 1e-3);
  EXPECT_NEAR(Height(), 1, 1e-3);  // at rest
  EXPECT_NEAR(Vec3::Distance(cam->transform().position(), car->transform().position()), std::sqrt(36.f + 1), 1e-3);
  car->transform().SetPosition({200, 0, 0});
  Drive(120, {0, 0, 0});
  EXPECT_NEAR(Bearing(), 120, 1e-3);
}

TEST_F(ChaseCamera, FieldOfViewWidensWithSpeed) {
  struct Case {
    float speed, fov;
  } cases[] = {{0, 50}, {25, 60}, {50, 70}, {120, 70}};
  Make();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    Drive(0, {0, 0, c.speed});
    EXPECT_NEAR(cam->fieldOfView, c.fov, 1e-3);
  }
}

TEST_F(ChaseCamera, RisesOneUnitWithSpeedDampedByHeightDamping) {
  const float dt = testing_support::TestEngine::kFrame;
  struct Case {
    float speed, wanted;  // the wanted height over the car
  } cases[] = {{0, 1}, {10.f / 3, 1.5f}, {20.f / 3, 2}, {30, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    Make();  // at rest: 1 over the car
    Drive(0, {0, 0, c.speed});
    EXPECT_NEAR(Height(), 1 + (c.wanted - 1) * 2 * dt, 1e-4);  // heightDamping 2
    chase->heightDamping = 1000;
    Drive(0, {0, 0, c.speed});
    EXPECT_NEAR(Height(), c.wanted, 1e-4);
    TearDown();
  }
}

TEST_F(ChaseCamera, TurnsAfterTheCarFasterAtSpeed) {
  const float dt = testing_support::TestEngine::kFrame;
  struct Case {
    float speed;
    float damping;  // 3 × min(3 × speed / 40, 1)
  } cases[] = {{0, 0}, {20.f / 9, 0.5f}, {40.f / 9, 1}, {30, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    Make();
    Drive(90, {0, 0, c.speed});
    EXPECT_NEAR(chase->rotationDamping, c.damping, 1e-4);
    EXPECT_NEAR(Bearing(), 90 * c.damping * dt, 1e-2);
    TearDown();
  }
}

TEST_F(ChaseCamera, SwingsToTheFrontOnlyWhenReversingFasterThanTenThirds) {
  struct Case {
    float forwardSpeed;
    bool inFront;
  } cases[] = {{5, false}, {-3.2f, false}, {-3.4f, true}, {-8, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.forwardSpeed);
    Make();
    chase->useSmoothRotation = false;
    chase->rotationDamping = 1000;
    Drive(0, {0, 0, c.forwardSpeed});
    EXPECT_NEAR(std::fabs(Bearing()), c.inFront ? 180 : 0, 1e-2);
    TearDown();
  }
}

TEST_F(CameraInput, MinimapFollowerKeepsItsHeightAndTurnsTheFrame) {
  GameObject* car = CityCar({10, 3, 20}, 30);
  GameObject* frame = t.engine.CreateGameObject("Frame");
  GameObject* mapCam = t.engine.CreateGameObject("MapCamera");
  mapCam->transform().SetPosition({0, 200, 0});
  auto* sr = mapCam->AddComponent<MinimapSR>();
  sr->minimapUIObj = &frame->transform();
  t.Frames(1);
  EXPECT_EQ(sr->playerCar.get(), &car->transform());
  EXPECT_NEAR(Vec3::Distance(mapCam->transform().position(), {60, 200, 70}), 0, 1e-4);
  EXPECT_NEAR(frame->transform().eulerAngles().z, 30, 1e-3);
}

class FullMap : public CameraInput {
 protected:
  void SetUp() override {
    CameraInput::SetUp();
    CityCar({100, 0, -40}, 0);
    GameObject* holder = t.engine.CreateGameObject("FullMapScript");
    map = holder->AddComponent<mipmapopenScript>();
    panel = t.engine.CreateGameObject("FullMapPanel");
    panel->SetActive(false);
    GameObject* camObj = t.engine.CreateGameObject("FullMapCamera");
    camera = camObj->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->SetEnabled(false);
    GameObject* centre = t.engine.CreateGameObject("cameraposformap");
    centre->transform().SetPosition({5, 0, 7});
    map->FullMapPanel = panel;
    map->FullMapCamera = camera;
    map->cameraposformap = centre;
    map->FullMap = 430;
    map->CamValue2x = 200;
    map->CamValue4x = 100;
    t.Frames(1);
  }
  mipmapopenScript* map = nullptr;
  GameObject* panel = nullptr;
  engine::Camera* camera = nullptr;
};

TEST_F(FullMap, OpensOverTheWholeMapPausedAndClosingResumes) {
  map->FullMapActive(true);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(camera->enabled());
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_EQ(map->CamPos, Vec3(5, 250, 7));
  EXPECT_FLOAT_EQ(camera->orthographicSize, 430);

  // Another screen resuming play under the open map does not last the frame.
  engine::Time::SetTimeScale(1);
  t.Frames(1);
  EXPECT_EQ(engine::Time::timeScale(), 0);

  for (int i = 0; i < 2; ++i) {  // a second close still leaves play running
    map->FullMapActive(false);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(camera->enabled());
    EXPECT_EQ(engine::Time::timeScale(), 1);
  }
  t.Frames(1);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(FullMap, ViewsOneToThreeMoveTheCameraAndOtherNumbersChangeNothing) {
  map->FullMapActive(true);
  struct Case {
    int view;
    Vec3 pos;
    float size;
  } cases[] = {{1, {100, 250, -40}, 200}, {4, {100, 250, -40}, 200}, {2, {100, 250, -40}, 100},
               {0, {100, 250, -40}, 100}, {-1, {100, 250, -40}, 100}, {3, {5, 250, 7}, 430},
               {4, {5, 250, 7}, 430}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    map->FullMapSwitchView(c.view);
    EXPECT_EQ(map->CamPos, c.pos);
    EXPECT_EQ(camera->transform().position(), c.pos);
    EXPECT_FLOAT_EQ(camera->orthographicSize, c.size);
  }
  map->FullMapActive(false);
}

}  // namespace

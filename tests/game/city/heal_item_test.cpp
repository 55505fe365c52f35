// The city health pick-up: its heal, its bobbing and turning, and its minimap icon.
#include <gtest/gtest.h>

#include <string>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/MiniMapController.h"
#include "engine/vehicle/ParticleEffect.h"
#include "game/city/CityTypes.h"
#include "game/city/HealItem.h"
#include "game/city/LevelManager.h"

namespace {

using engine::GameObject;
using engine::Log;
using engine::Vec2;
using engine::Vec3;

constexpr const char* kNoMiniMap = "You need a MiniMap in scene for use MiniMap Items.";

size_t ErrorCount() {
  size_t n = 0;
  for (const auto& line : Log::Captured())
    if (line.level == engine::LogLevel::Error) ++n;
  return n;
}

class HealItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Prefs::DeleteAll();
    RegisterCityComponents();
    GameObject* hub = t.engine.CreateGameObject("LevelManager");
    hub->SetActive(false);  // a hub only: its own set-up never runs
    city = hub->AddComponent<LevelManager>();
    LevelManager::StaticInstance = city;
    city->HeathBar = t.engine.CreateGameObject("HealthBar")->AddComponent<engine::Image>();
    city->HeathBar->fillAmount = 0.3f;

    player = t.engine.CreateGameObject("Car");
    player->tag = "Player";
    playerCollider = player->AddComponent<engine::BoxCollider>();
  }
  void TearDown() override { engine::Prefs::DeleteAll(); }

  // A map looking straight down from 100 units up, 100 by 100 world units onto an icon root of
  // 200 by 200: a world point (x, z) sits at icon (2x, 2z).
  void MakeMiniMap() {
    GameObject* canvas = t.engine.CreateGameObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* rootObj = t.engine.CreateGameObject("Icons", &canvas->transform());
    iconRoot = rootObj->AddComponent<engine::RectTransform>();
    iconRoot->sizeDelta = {200, 200};
    GameObject* camObj = t.engine.CreateGameObject("MapCamera");
    camObj->transform().SetPosition({0, 100, 0});
    camObj->transform().SetEulerAngles({90, 0, 0});
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 50;
    cam->aspect = 1;
    map = t.engine.CreateGameObject("MiniMap")->AddComponent<engine::MiniMapController>();
    map->mapCamera = cam;
    map->iconRoot = iconRoot;
  }

  // Built inactive and switched on, so its creation runs with every field set; one frame starts it.
  HealItem* MakeItem(bool withTemplate = true) {
    GameObject* o = t.engine.CreateGameObject("HealthItem");
    o->SetActive(false);
    o->AddComponent<engine::BoxCollider>()->isTrigger = true;
    item = o->AddComponent<HealItem>();
    GameObject* look = t.engine.CreateGameObject("Cross", &o->transform());
    item->healObject = look;
    item->effectHealing = t.engine.CreateGameObject("Effect")->AddComponent<engine::ParticleEffect>();
    if (withTemplate) {
      GameObject* tpl = t.engine.CreateGameObject("IconTemplate");
      tpl->SetActive(false);
      tpl->AddComponent<engine::RectTransform>()->sizeDelta = {100, 100};
      tpl->AddComponent<engine::Image>();
      item->iconTemplate = tpl;
    }
    item->Icon = "health_icon";
    item->isInteractable = false;
    o->SetActive(true);
    t.Frames(1);
    return item;
  }

  GameObject* Icon() const { return item->cacheItem.get(); }
  engine::RectTransform* IconRect() const { return Icon()->GetComponent<engine::RectTransform>(); }

  testing_support::TestEngine t;
  LevelManager* city = nullptr;
  GameObject* player = nullptr;
  engine::BoxCollider* playerCollider = nullptr;
  engine::MiniMapController* map = nullptr;
  engine::RectTransform* iconRoot = nullptr;
  HealItem* item = nullptr;
};

TEST_F(HealItemTest, PlayerHealsOncePerLoadAndTheIconGoes) {
  MakeMiniMap();
  MakeItem();
  ASSERT_NE(Icon(), nullptr);
  ASSERT_TRUE(Icon()->activeSelf());

  GameObject* other = t.engine.CreateGameObject("Traffic");
  other->tag = "playercollider";
  item->OnTriggerEnter(*other->AddComponent<engine::BoxCollider>());
  EXPECT_FLOAT_EQ(city->HeathBar->fillAmount, 0.3f) << "only the car tagged Player heals";

  item->OnTriggerEnter(*playerCollider);
  EXPECT_EQ(city->HeathBar->fillAmount, 1.f);
  EXPECT_EQ(item->effectHealing->playCount(), 1);
  EXPECT_FALSE(item->boxCollider->enabled());
  EXPECT_FALSE(item->healObject->activeSelf());
  EXPECT_FALSE(Icon()->activeSelf());

  city->HeathBar->fillAmount = 0.5f;
  item->OnTriggerEnter(*playerCollider);
  item->Impact();
  EXPECT_FLOAT_EQ(city->HeathBar->fillAmount, 0.5f);
  EXPECT_EQ(item->effectHealing->playCount(), 1);
}

TEST_F(HealItemTest, WithoutAMiniMapItLogsOnceHasNoIconAndStillHeals) {
  MakeItem();
  t.Frames(5);
  EXPECT_EQ(Log::Count(kNoMiniMap), 1u);
  EXPECT_EQ(Icon(), nullptr);
  item->OnTriggerEnter(*playerCollider);
  EXPECT_EQ(city->HeathBar->fillAmount, 1.f);
}

TEST_F(HealItemTest, MissingTemplateOrHealthBarIsOneErrorEach) {
  MakeMiniMap();
  MakeItem(/*withTemplate=*/false);
  EXPECT_EQ(ErrorCount(), 1u);
  EXPECT_EQ(Icon(), nullptr);
  EXPECT_EQ(iconRoot->transform().childCount(), 0);

  LevelManager::StaticInstance.Reset();
  Log::ClearCaptured();
  item->OnTriggerEnter(*playerCollider);
  EXPECT_EQ(ErrorCount(), 1u);
  EXPECT_FALSE(item->healObject->activeSelf());
}

TEST_F(HealItemTest, IconIsMadeUnderTheMapRoot) {
  MakeMiniMap();
  MakeItem();
  ASSERT_NE(Icon(), nullptr);
  EXPECT_EQ(Icon()->transform().parent(), &iconRoot->transform());
  EXPECT_EQ(IconRect()->anchorMin, (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(IconRect()->anchorMax, (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(item->Graphic->sprite, "health_icon");
  EXPECT_FALSE(item->Graphic->raycastTarget);
  EXPECT_EQ(item->Target.get(), &item->transform());
  EXPECT_EQ(item->MiniMap.get(), map);
  EXPECT_EQ(item->RectRoot.get(), iconRoot);
}

struct PlaceCase {
  const char* name;
  Vec3 target;
  Vec3 offset;
  bool offScreen;
  float multiplier;
  Vec2 position;
  float size;
};

TEST_F(HealItemTest, IconPositionEdgePinningAndSize) {
  MakeMiniMap();
  MakeItem();
  const float in = 100 - 0.01f;  // half the root minus the border
  const PlaceCase cases[] = {
      {"inside, height ignored", {10, 7, 20}, {}, true, 1, {20, 40}, 20},
      {"offset added", {10, 0, 20}, {1, 0, -2}, true, 1, {22, 36}, 20},
      {"right edge", {80, 0, 5}, {}, true, 1, {in, 10}, 10},
      {"top edge", {5, 0, 80}, {}, true, 1, {10, in}, 10},
      {"bottom edge", {5, 0, -80}, {}, true, 1, {10, -in}, 10},
      // The left edge is tested past the border, so an icon pinned there keeps its own size.
      {"left edge", {-80, 0, 5}, {}, true, 1, {-in, 10}, 20},
      {"corner", {80, 0, -80}, {}, true, 1, {in, -in}, 10},
      {"not pinned", {80, 0, 5}, {}, false, 1, {160, 10}, 20},
      {"multiplier", {10, 0, 20}, {}, true, 2, {20, 40}, 40},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    item->transform().SetPosition(c.target);
    item->OffSet = c.offset;
    item->OffScreen = c.offScreen;
    map->iconMultiplier = c.multiplier;
    item->PlaceIcon(1);  // a long frame: the size arrives at once
    EXPECT_NEAR(IconRect()->anchoredPosition.x, c.position.x, 1e-3f);
    EXPECT_NEAR(IconRect()->anchoredPosition.y, c.position.y, 1e-3f);
    EXPECT_FLOAT_EQ(IconRect()->sizeDelta.x, c.size);
    EXPECT_FLOAT_EQ(IconRect()->sizeDelta.y, c.size);
  }
}

TEST_F(HealItemTest, SizeEasesFromTheTemplateSize) {
  MakeMiniMap();
  MakeItem();
  item->transform().SetPosition({10, 0, 20});
  IconRect()->sizeDelta = {100, 100};
  item->PlaceIcon(1.f / 60);
  EXPECT_NEAR(IconRect()->sizeDelta.x, 100 - 80 * 8.f / 60, 1e-3f);
  item->PlaceIcon(0.05f);
  float afterTwo = 100 - 80 * 8.f / 60;
  afterTwo += (20 - afterTwo) * 0.4f;
  EXPECT_NEAR(IconRect()->sizeDelta.x, afterTwo, 1e-3f);
  item->PlaceIcon(0.2f);  // 8 x 0.2 is past all the way
  EXPECT_FLOAT_EQ(IconRect()->sizeDelta.x, 20);
  item->PlaceIcon(0);
  EXPECT_FLOAT_EQ(IconRect()->sizeDelta.x, 20);
}

TEST_F(HealItemTest, CompassModePinsFarIconsOnTheCircle) {
  MakeMiniMap();
  MakeItem();
  GameObject* followed = t.engine.CreateGameObject("Followed");
  map->m_Target = &followed->transform();
  map->compassMode = true;
  map->compassSize = 100;

  item->transform().SetPosition({30, 0, 0});  // icon at 60, past the circle at 50.5
  item->PlaceIcon(1);
  EXPECT_NEAR(IconRect()->anchoredPosition.x, 50.5f, 1e-4f);
  EXPECT_NEAR(IconRect()->anchoredPosition.y, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(IconRect()->sizeDelta.x, 10);

  // Straight below: only x is compared with the circle, and 0 stays inside its 0.5.
  item->transform().SetPosition({0, 0, -40});
  item->PlaceIcon(1);
  EXPECT_NEAR(IconRect()->anchoredPosition.x, 0, 1e-4f);
  EXPECT_NEAR(IconRect()->anchoredPosition.y, -80, 1e-4f);
  EXPECT_FLOAT_EQ(IconRect()->sizeDelta.x, 20);

  item->transform().SetPosition({10, 0, 0});  // icon at 20, inside the circle
  item->PlaceIcon(1);
  EXPECT_NEAR(IconRect()->anchoredPosition.x, 20, 1e-4f);
  EXPECT_FLOAT_EQ(IconRect()->sizeDelta.x, 20);
}

TEST_F(HealItemTest, IconTurnsWithTheMapUnlessKeptUpright) {
  MakeMiniMap();
  MakeItem();
  map->mapCamera->transform().SetEulerAngles({90, 30, 0});
  item->transform().SetEulerAngles({0, 10, 0});
  item->PlaceIcon(0);
  EXPECT_NEAR(Icon()->transform().localEulerAngles().z, 20, 1e-3f);

  map->iconsUpright = true;
  Icon()->transform().SetLocalRotation(engine::Quat::identity());
  item->transform().SetEulerAngles({0, 50, 0});
  item->PlaceIcon(0);
  EXPECT_NEAR(Icon()->transform().localEulerAngles().z, 0, 1e-3f);
}

TEST_F(HealItemTest, BobsUpAndDownAndTurnsEveryFrame) {
  MakeMiniMap();
  MakeItem();
  const float startY = item->transform().position().y;
  const float startYaw = item->transform().eulerAngles().y;
  t.Frames(30);
  EXPECT_NEAR(item->transform().position().y, startY + 0.5f, 0.05f);
  EXPECT_NEAR(item->transform().eulerAngles().y, startYaw + 15, 1e-2f);
  t.Frames(30);
  EXPECT_NEAR(item->transform().position().y, startY + 1, 0.05f);
  t.Frames(60);
  EXPECT_NEAR(item->transform().position().y, startY, 0.05f);
  // The icon follows its target each frame.
  GameObject* marked = t.engine.CreateGameObject("Marked");
  marked->transform().SetPosition({25, 3, -5});
  item->Target = &marked->transform();
  t.Frames(1);
  EXPECT_NEAR(IconRect()->anchoredPosition.x, 50, 1e-3f);
  EXPECT_NEAR(IconRect()->anchoredPosition.y, -10, 1e-3f);
}

}  // namespace

// The breakable props and the gift hints of the city, and the items as a scene file sets them up.
#include <gtest/gtest.h>

#include <string>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/ParticleEffect.h"
#include "engine/vehicle/VehicleTypes.h"
#include "game/city/BrakableItems.h"
#include "game/city/CityTypes.h"
#include "game/city/GiftIconHinding.h"
#include "game/city/HealItem.h"

namespace {

using engine::GameObject;
using engine::Log;
using engine::Vec3;

size_t ErrorCount() {
  size_t n = 0;
  for (const auto& line : Log::Captured())
    if (line.level == engine::LogLevel::Error) ++n;
  return n;
}

class BreakableProp : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCityComponents();
    engine::Time::SetTimeScale(1);
    GameObject* o = t.engine.CreateGameObject("Barrel");
    o->transform().SetPosition(kStart);
    o->AddComponent<engine::Rigidbody>()->isKinematic = true;  // stays where it is put
    o->AddComponent<engine::BoxCollider>();
    prop = o->AddComponent<BrakableItems>();
    // The car's collider sits on a child of the object tagged "Player".
    GameObject* car = t.engine.CreateGameObject("Car");
    car->tag = "Player";
    body = t.engine.CreateGameObject("Body", &car->transform());
    t.Frames(1);
  }
  void TearDown() override { engine::Time::SetTimeScale(1); }

  void HitBy(GameObject* other) {
    engine::Collision hit;
    hit.gameObject = other;
    hit.transform = &other->transform();
    prop->OnCollisionEnter(hit);
  }
  bool Shown() const { return prop->gameObject().activeSelf(); }
  // Runs to `seconds` of game time after the first hit.
  void RunTo(float seconds) {
    t.RunUntil([&] { return engine::Time::time() - hitAt >= seconds; }, 100000);
  }

  static constexpr Vec3 kStart{3, 0, 4};
  testing_support::TestEngine t;
  BrakableItems* prop = nullptr;
  GameObject* body = nullptr;
  float hitAt = 0;
};

TEST_F(BreakableProp, KeepsItsBodyAndStartPlace) {
  EXPECT_EQ(prop->carObj.get(), prop->GetComponent<engine::Rigidbody>());
  EXPECT_EQ(prop->carPosition, kStart);
  EXPECT_FALSE(prop->iscolling);
}

TEST_F(BreakableProp, HitTwiceWithinItsWaitHidesOnceAndIsBackFifteenSecondsAfterTheFirstHit) {
  hitAt = engine::Time::time();
  HitBy(body);
  EXPECT_TRUE(prop->iscolling);
  RunTo(2);
  HitBy(body);
  RunTo(4.9f);
  EXPECT_TRUE(Shown());
  prop->transform().SetPosition({40, 2, -7});  // knocked away before it hides
  RunTo(5.1f);
  EXPECT_FALSE(Shown());
  RunTo(14.9f);
  EXPECT_FALSE(Shown());
  RunTo(15.1f);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(prop->transform().position(), kStart);
  EXPECT_FALSE(prop->iscolling);
  // A second hide from the second hit would fall at 7 s and put it back at its start again at 17 s.
  RunTo(16);
  prop->transform().SetPosition({40, 2, -7});
  RunTo(18);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(prop->transform().position(), (Vec3{40, 2, -7}));

  // Back in place it breaks again.
  hitAt = engine::Time::time();
  HitBy(body);
  RunTo(5.1f);
  EXPECT_FALSE(Shown());
}

TEST_F(BreakableProp, OnlyThePlayersCarBreaksIt) {
  GameObject* traffic = t.engine.CreateGameObject("Traffic");
  traffic->tag = "playercollider";
  HitBy(traffic);
  HitBy(t.engine.CreateGameObject("Wall"));
  engine::Collision empty;
  prop->OnCollisionEnter(empty);
  EXPECT_FALSE(prop->iscolling);
  t.Seconds(6);
  EXPECT_TRUE(Shown());
}

TEST_F(BreakableProp, ItsWaitsStandStillWhileTheGameIsPaused) {
  hitAt = engine::Time::time();
  HitBy(body);
  engine::Time::SetTimeScale(0);
  t.Seconds(10);
  EXPECT_TRUE(Shown());
  engine::Time::SetTimeScale(1);
  RunTo(5.1f);
  EXPECT_FALSE(Shown());
}

class GiftHint : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCityComponents();
    base = t.engine.CreateGameObject("GiftIcons");
    for (int i = 0; i < 8; ++i) t.engine.CreateGameObject("Icon" + std::to_string(i), &base->transform());
    GameObject* o = t.engine.CreateGameObject("GiftHint");
    o->AddComponent<engine::BoxCollider>()->isTrigger = true;
    hint = o->AddComponent<GiftIconHinding>();
    hint->gifticonsbaseObj = base;
    t.Frames(1);
    Log::ClearCaptured();
  }
  engine::Collider& Collider(const char* tag) {
    GameObject* o = t.engine.CreateGameObject(tag);
    o->tag = tag;
    return *o->AddComponent<engine::BoxCollider>();
  }
  int HiddenCount() const {
    int n = 0;
    for (auto* child : base->transform().children()) n += child->gameObject().activeSelf() ? 0 : 1;
    return n;
  }
  bool ChildShown(int i) const { return base->transform().GetChild(i)->gameObject().activeSelf(); }

  testing_support::TestEngine t;
  GameObject* base = nullptr;
  GiftIconHinding* hint = nullptr;
};

TEST_F(GiftHint, ThePlayerHidesTheChildFiveAfterItsCheckpoint) {
  hint->checkpointNo = 2;
  hint->OnTriggerEnter(Collider("Untagged"));
  EXPECT_EQ(HiddenCount(), 0);
  hint->OnTriggerEnter(Collider("Player"));
  EXPECT_FALSE(ChildShown(7));
  EXPECT_EQ(HiddenCount(), 1);

  hint->checkpointNo = 0;
  hint->OnTriggerEnter(Collider("playercollider"));
  EXPECT_FALSE(ChildShown(5));
  EXPECT_EQ(HiddenCount(), 2);
  EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(GiftHint, AMissingChildOrBaseIsOneErrorAndNothingElse) {
  hint->checkpointNo = 3;  // child 8 of 8
  hint->OnTriggerEnter(Collider("Player"));
  EXPECT_EQ(ErrorCount(), 1u);
  EXPECT_EQ(HiddenCount(), 0);

  hint->checkpointNo = -6;
  hint->OnTriggerEnter(Collider("Player"));
  EXPECT_EQ(ErrorCount(), 2u);

  hint->gifticonsbaseObj.Reset();
  hint->OnTriggerEnter(Collider("Player"));
  EXPECT_EQ(ErrorCount(), 3u);
}

constexpr const char* kScene = R"({"objects": [
  {"name": "HealthItem", "components": [
     {"type": "BoxCollider", "isTrigger": true},
     {"type": "HealItem", "healObject": {"ref": 2}, "effectHealing": {"ref": 3}, "iconTemplate": {"ref": 4},
      "Target": {"ref": 5}, "OffSet": [1, 2, 3], "Icon": "heal", "Size": 24, "isInteractable": false,
      "OffScreen": false, "BorderOffScreen": 0.5, "OffScreenSize": 12}]},
  {"name": "Cross", "id": 2},
  {"name": "Effect", "components": [{"type": "ParticleEffect", "id": 3}]},
  {"name": "IconTemplate", "id": 4, "active": false},
  {"name": "Marked", "id": 5},
  {"name": "Barrel", "position": [1, 2, 3], "components": [{"type": "Rigidbody"}, {"type": "BrakableItems"}]},
  {"name": "GiftIcons", "id": 6},
  {"name": "GiftHint", "components": [{"type": "GiftIconHinding", "gifticonsbaseObj": {"ref": 6}, "checkpointNo": 4}]}
]})";

TEST(DrivingItemsSceneFile, FieldsAreSetByName) {
  testing_support::TestEngine t;
  engine::RegisterPhysicsComponents();
  engine::RegisterVehicleComponents();
  RegisterCityComponents();
  ASSERT_NE(t.LoadSceneText(kScene), nullptr) << Log::Captured().back().text;
  t.Frames(1);
  auto* heal = engine::FindObjectOfType<HealItem>();
  ASSERT_NE(heal, nullptr);
  EXPECT_EQ(heal->healObject->name, "Cross");
  EXPECT_EQ(heal->effectHealing->gameObject().name, "Effect");
  EXPECT_EQ(heal->iconTemplate->name, "IconTemplate");
  EXPECT_EQ(heal->Target->gameObject().name, "Marked");
  EXPECT_EQ(heal->OffSet, (Vec3{1, 2, 3}));
  EXPECT_EQ(heal->Icon, "heal");
  EXPECT_EQ(heal->Size, 24);
  EXPECT_FALSE(heal->isInteractable);
  EXPECT_FALSE(heal->OffScreen);
  EXPECT_EQ(heal->BorderOffScreen, 0.5f);
  EXPECT_EQ(heal->OffScreenSize, 12);
  EXPECT_EQ(heal->boxCollider.get(), heal->GetComponent<engine::BoxCollider>());

  auto* prop = engine::FindObjectOfType<BrakableItems>();
  ASSERT_NE(prop, nullptr);
  EXPECT_EQ(prop->carPosition, (Vec3{1, 2, 3}));

  auto* hint = engine::FindObjectOfType<GiftIconHinding>();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->gifticonsbaseObj->name, "GiftIcons");
  EXPECT_EQ(hint->checkpointNo, 4);
}

}  // namespace

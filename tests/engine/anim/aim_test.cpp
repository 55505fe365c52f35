// Multi-aim constraint: weight 0 leaves the part's pose, weight 1 aims it at the sources.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/MultiAimConstraint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

using testing_support::TestEngine;

struct AimCase {
  const char* name;
  float weight;
  float expectedYaw;  // degrees of the head's forward about y, target at +x
};

class Aim : public ::testing::TestWithParam<AimCase> {};

TEST_P(Aim, WeightBlendsTowardTheSource) {
  TestEngine t;
  RegisterAnimComponents();
  GameObject* body = t.engine.CreateGameObject("Body");
  GameObject* head = t.engine.CreateGameObject("Head", &body->transform());
  head->transform().SetLocalPosition({0, 2, 0});
  GameObject* car = t.engine.CreateGameObject("Car");
  car->transform().SetPosition({10, 2, 0});
  auto* aim = body->AddComponent<MultiAimConstraint>();
  aim->constrainedObject = Ref<Transform>(&head->transform());
  aim->SetSources({{Ref<Transform>(&car->transform()), 1}});
  aim->weight = GetParam().weight;
  t.Frames(2);
  Vec3 f = head->transform().forward();
  float yaw = std::atan2(f.x, f.z) * 57.29578f;
  EXPECT_NEAR(yaw, GetParam().expectedYaw, 0.5f);
  // Back to weight 0: the part returns to its own pose.
  aim->weight = 0;
  t.Frames(1);
  EXPECT_NEAR(head->transform().forward().z, 1, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(MultiAimConstraint, Aim,
                         ::testing::Values(AimCase{"Off", 0, 0}, AimCase{"Half", 0.5f, 45}, AimCase{"Full", 1, 90},
                                           AimCase{"ClampedAboveOne", 3, 90}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine

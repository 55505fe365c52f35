// The renderer's matrices agree with the engine's own geometry: a point lands on screen where the
// camera says it is, object matrices match Transform, and culling keeps what is in view.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderMath.h"

namespace engine {
namespace {

using testing_support::TestEngine;

struct ViewCase {
  const char* name;
  bool orthographic;
  Vec3 position, euler;
  float aspect;
  Vec3 point;
};

class ProjectionAgrees : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ProjectionAgrees, WithWorldToViewportPoint) {
  const ViewCase& c = GetParam();
  TestEngine t;
  auto* cam = t.engine.CreateGameObject("Cam")->AddComponent<Camera>();
  cam->orthographic = c.orthographic;
  cam->orthographicSize = 20;
  cam->fieldOfView = 50;
  cam->aspect = c.aspect;
  cam->transform().SetPosition(c.position);
  cam->transform().SetEulerAngles(c.euler);
  Vec3 vp = cam->WorldToViewportPoint(c.point);
  Mat4 vpm = ProjectionMatrix(*cam) * ViewMatrix(cam->transform());
  Vec3 ndc = vpm.TransformPoint(c.point);
  EXPECT_NEAR(ndc.x * 0.5f + 0.5f, vp.x, 1e-4f);
  EXPECT_NEAR(ndc.y * 0.5f + 0.5f, vp.y, 1e-4f);
  EXPECT_GT(ndc.z, -1);  // in front of the near plane
  EXPECT_LT(ndc.z, 1);
}

INSTANTIATE_TEST_SUITE_P(Views, ProjectionAgrees,
                         ::testing::Values(ViewCase{"Straight", false, {0, 0, 0}, {0, 0, 0}, 16.0f / 9, {1, 2, 10}},
                                           ViewCase{"Turned", false, {5, 3, -2}, {15, 40, 0}, 4.0f / 3, {20, 1, 12}},
                                           ViewCase{"Rolled", false, {0, 1, 0}, {0, 0, 25}, 1, {-2, 3, 8}},
                                           ViewCase{"MapFromAbove", true, {10, 100, 10}, {90, 0, 0}, 1, {18, 0, 2}},
                                           ViewCase{"WideOrtho", true, {0, 0, -5}, {0, 10, 0}, 2, {4, -3, 30}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RenderMath, ObjectMatricesMatchTheTransformThroughParents) {
  TestEngine t;
  GameObject* parent = t.engine.CreateGameObject("Parent");
  GameObject* child = t.engine.CreateGameObject("Child", &parent->transform());
  parent->transform().SetPosition({3, 1, -2});
  parent->transform().SetEulerAngles({0, 90, 0});
  parent->transform().SetLocalScale({2, 1, 0.5f});
  child->transform().SetLocalPosition({1, 2, 3});
  child->transform().SetLocalEulerAngles({30, 0, 10});
  child->transform().SetLocalScale({1, 3, 1});
  Mat4 m = LocalToWorld(child->transform());
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0.5f, -2, 4}}) {
    Vec3 want = child->transform().TransformPoint(p);
    Vec3 got = m.TransformPoint(p);
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
  }
  EXPECT_GT(m.Determinant3(), 0);
  EXPECT_LT(Mat4::Scale({-1, 1, 1}).Determinant3(), 0);  // mirrored: the renderer flips its winding
}

TEST(RenderMath, NormalsStayUpright_UnderStretching) {
  // A box stretched wide keeps its top face's normal straight up, and a slanted face's normal
  // turns the way the stretch bends the face.
  Mat4 m = Mat4::Scale({4, 1, 1});
  auto n = NormalMatrix(m);
  auto apply = [&](Vec3 v) {
    return Vec3{n[0] * v.x + n[3] * v.y + n[6] * v.z, n[1] * v.x + n[4] * v.y + n[7] * v.z,
                n[2] * v.x + n[5] * v.y + n[8] * v.z}
        .Normalized();
  };
  Vec3 up = apply({0, 1, 0});
  EXPECT_NEAR(up.y, 1, 1e-5f);
  Vec3 slant = apply(Vec3{1, 1, 0}.Normalized());
  EXPECT_GT(slant.y, slant.x * 3);  // the face lies flatter, so its normal points more up
}

TEST(RenderMath, FrustumKeepsWhatTheCameraSeesAndDropsWhatIsBehind) {
  TestEngine t;
  auto* cam = t.engine.CreateGameObject("Cam")->AddComponent<Camera>();
  cam->aspect = 1;
  cam->farClipPlane = 100;
  Frustum f = Frustum::FromViewProjection(ProjectionMatrix(*cam) * ViewMatrix(cam->transform()));
  EXPECT_TRUE(f.SphereVisible({0, 0, 10}, 1));
  EXPECT_FALSE(f.SphereVisible({0, 0, -10}, 1));
  EXPECT_FALSE(f.SphereVisible({0, 0, 150}, 1));
  EXPECT_FALSE(f.SphereVisible({50, 0, 10}, 1));
  EXPECT_TRUE(f.SphereVisible({0, 0, -1}, 2));  // reaches past the near plane
}

}  // namespace
}  // namespace engine

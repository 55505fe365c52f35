// Transforms: local and world poses, parenting, axes, conversions between spaces, LookAt,
// RotateAround and Euler angles.
#include "CoreTestKit.h"
#include "engine/core/Transform.h"

using namespace engine;
using core_test::Near;
using core_test::SameRotation;

namespace {

// Checks a transform's local and world pose against hand-worked numbers. Tests that need a
// hierarchy call MakePair first, which gives a parent whose position, rotation and scale all
// differ from the defaults, so a step left out of a conversion changes the result. The others work
// on a single root object. Rotations are compared as rotations and not by their components,
// because different Euler triples can describe the same turn. Angles are in degrees and a positive
// quarter turn about Y takes +Z to +X.
class TransformTest : public core_test::CoreTest {
 protected:
  // A parent moved, turned a quarter about Y and scaled by 2, with a child one unit along its X.
  void MakePair() {
    parent = &E().CreateGameObject("Parent")->transform();
    parent->SetPosition({1, 2, 3});
    parent->SetRotation(Quat::Euler(0, 90, 0));
    parent->SetLocalScale({2, 2, 2});
    child = &E().CreateGameObject("Child", parent)->transform();
    child->SetLocalPosition({1, 0, 0});
    child->SetLocalRotation(Quat::Euler(0, 0, 90));
  }
  // Both pointers are null until MakePair runs, and each further call replaces them with a new
  // pair.
  Transform* parent = nullptr;
  Transform* child = nullptr;
};

TEST_F(TransformTest, WorldPoseComposesThroughTheParent) {
  MakePair();
  // The parent's quarter turn about Y takes local +X to world -Z; its scale doubles the offset.
  EXPECT_TRUE(Near(child->position(), {1, 2, 1}));
  // The order matters: the parent's rotation goes on the left, so the child's own roll is applied
  // first and the parent's turn after it.
  EXPECT_TRUE(SameRotation(child->rotation(), Quat::Euler(0, 90, 0) * Quat::Euler(0, 0, 90)));
  EXPECT_TRUE(Near(child->lossyScale(), {2, 2, 2}));

  // The target is the parent's own world position, so nothing is left over for the local offset.
  child->SetPosition({1, 2, 3});
  EXPECT_TRUE(Near(child->localPosition(), {0, 0, 0}));
  child->SetRotation(Quat::identity());
  // For a world rotation of identity, the local one has to undo the parent's quarter turn, hence
  // -90 about Y.
  EXPECT_TRUE(SameRotation(child->localRotation(), Quat::Euler(0, -90, 0)));

  parent->SetPosition({0, 0, 0});  // the child follows
  EXPECT_TRUE(Near(child->position(), {0, 0, 0}));
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalValues) {
  struct Case {
    bool worldPositionStays;
    Vec3 position, localPosition;
  };
  // With the world pose kept, (5,0,0) minus the parent's (1,2,3) is (4,-2,-3); undoing the quarter
  // turn gives (3,-2,4), and halving for the scale gives (1.5,-1,2). With the local values kept,
  // (5,0,0) doubles to 10 units along X, which the turn takes to -Z, so the mover ends at z = 3 -
  // 10 = -7.
  for (Case c : {Case{true, {5, 0, 0}, {1.5f, -1, 2}}, Case{false, {1, 2, -7}, {5, 0, 0}}}) {
    SCOPED_TRACE(c.worldPositionStays);
    MakePair();
    Transform* mover = &E().CreateGameObject("Mover")->transform();
    mover->SetPosition({5, 0, 0});
    mover->SetRotation(Quat::Euler(0, 30, 0));
    mover->SetParent(parent, c.worldPositionStays);

    EXPECT_EQ(mover->parent(), parent);
    // MakePair has already given the parent one child, so the mover must be appended after it.
    EXPECT_EQ(parent->GetChild(parent->childCount() - 1), mover);
    EXPECT_TRUE(Near(mover->position(), c.position));
    EXPECT_TRUE(Near(mover->localPosition(), c.localPosition));
    if (c.worldPositionStays) {
      EXPECT_TRUE(SameRotation(mover->rotation(), Quat::Euler(0, 30, 0)));
      // Keeping a world scale of 1 under a parent scaled by 2 means that the local scale has to
      // shrink to make up for it.
      EXPECT_TRUE(Near(mover->lossyScale(), {1, 1, 1}));
    } else {
      EXPECT_TRUE(SameRotation(mover->localRotation(), Quat::Euler(0, 30, 0)));
      EXPECT_TRUE(Near(mover->lossyScale(), {2, 2, 2}));
    }

    mover->SetParent(nullptr, true);  // back to a root, still where it was
    EXPECT_EQ(mover->parent(), nullptr);
    EXPECT_TRUE(Near(mover->position(), c.position));
    EXPECT_EQ(&mover->root(), mover);
  }
}

TEST_F(TransformTest, SetParentRefusesToMakeACycle) {
  MakePair();
  // The child is already below the parent, so this call would close a loop. It must leave both
  // links as they were.
  parent->SetParent(child);
  EXPECT_EQ(parent->parent(), nullptr);
  EXPECT_EQ(child->parent(), parent);
  // Being its own parent is the shortest cycle, and it is refused in the same way.
  child->SetParent(child);
  EXPECT_EQ(child->parent(), parent);
}

TEST_F(TransformTest, AxesFollowTheRotation) {
  struct Case {
    Vec3 euler, forward, right, up;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   // turn right
      {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},   // pitch down
      {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},   // roll left
      {{0, 180, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  Transform& tr = E().CreateGameObject("Axes")->transform();
  // One transform serves all the cases: setting Euler angles replaces the rotation and does not
  // add to the previous case's.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    tr.SetEulerAngles(c.euler);
    EXPECT_TRUE(Near(tr.forward(), c.forward));
    EXPECT_TRUE(Near(tr.right(), c.right));
    EXPECT_TRUE(Near(tr.up(), c.up));
  }
}

TEST_F(TransformTest, PointsAndDirectionsConvertBetweenSpaces) {
  MakePair();
  const Vec3 samples[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5f, 7}};
  for (Vec3 p : samples) {
    // The child sits under a turned and scaled parent, so each round trip has to undo two levels
    // of the hierarchy.
    EXPECT_TRUE(Near(child->InverseTransformPoint(child->TransformPoint(p)), p));
    EXPECT_TRUE(Near(child->InverseTransformDirection(child->TransformDirection(p)), p));
    EXPECT_TRUE(Near(child->InverseTransformVector(child->TransformVector(p)), p));
  }
  // A point carries position, rotation and scale; a direction only the rotation; a vector adds scale.
  EXPECT_TRUE(Near(child->TransformPoint({0, 0, 0}), child->position()));
  // The unit along Z doubles to 2, turns to +X and is added to (1,2,3), giving (3,2,3). The two
  // lines below drop first the position and scale, then only the position.
  EXPECT_TRUE(Near(parent->TransformPoint({0, 0, 1}), {3, 2, 3}));
  EXPECT_TRUE(Near(parent->TransformDirection({0, 0, 1}), {1, 0, 0}));
  EXPECT_TRUE(Near(parent->TransformVector({0, 0, 1}), {2, 0, 0}));
  EXPECT_TRUE(Near(child->TransformDirection({1, 0, 0}), child->right()));
  // This is the child's world position, so the parent's inverse must return the local position
  // that MakePair set.
  EXPECT_TRUE(Near(parent->InverseTransformPoint({1, 2, 1}), {1, 0, 0}));
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
  struct Case {
    Vec3 from, at;
  };
  // The last case looks almost straight up, (0,9,0.001), where forward nearly lines up with the
  // world's up axis and little is left to fix the roll.
  const Case cases[] = {{{0, 0, 0}, {10, 0, 0}}, {{0, 0, 0}, {0, 5, 5}}, {{1, 1, 1}, {-3, 1, 1}},
                        {{0, 0, 0}, {0, 0, -2}}, {{2, 0, 2}, {2, 9, 2.001f}}};
  Transform& tr = E().CreateGameObject("Looker")->transform();
  for (const Case& c : cases) {
    tr.SetPosition(c.from);
    tr.LookAt(c.at);
    Vec3 want = (c.at - c.from).Normalized();
    EXPECT_TRUE(Near(tr.forward(), want, 1e-3f));
    // Forward alone leaves the roll open; a perpendicular up that never points below the horizon
    // settles it.
    EXPECT_NEAR(Vec3::Dot(tr.up(), tr.forward()), 0, 1e-4f);
    EXPECT_GE(tr.up().y, -1e-4f) << "LookAt keeps the object upright";
  }

  // Under a turned parent the world forward still points at the target.
  MakePair();
  // The child stands at (1,2,1) in the world, so the direction to the target is (9,0,0), which is
  // +X.
  child->LookAt(Vec3{10, 2, 1});
  EXPECT_TRUE(Near(child->forward(), {1, 0, 0}));

  // Looking at its own position leaves the rotation alone.
  Quat before = child->rotation();
  // The offset to the target is zero here, so there is no direction to turn to.
  child->LookAt(child->position());
  EXPECT_TRUE(SameRotation(child->rotation(), before));
}

TEST_F(TransformTest, RotateAroundMovesAndTurns) {
  Transform& tr = E().CreateGameObject("Orbiter")->transform();
  tr.SetPosition({1, 0, 0});
  tr.RotateAround({0, 0, 0}, Vec3::up(), 90);
  EXPECT_TRUE(Near(tr.position(), {0, 0, -1}));
  EXPECT_TRUE(SameRotation(tr.rotation(), Quat::Euler(0, 90, 0)));

  tr.SetPosition({3, 5, 0});
  tr.SetRotation(Quat::identity());
  // The offset from the pivot is (1,0,0); half a turn about Z makes it (-1,0,0), so the object
  // lands at x = 2 - 1 = 1 and is upside down.
  tr.RotateAround({2, 5, 0}, Vec3::forward(), 180);
  EXPECT_TRUE(Near(tr.position(), {1, 5, 0}));
  EXPECT_TRUE(Near(tr.up(), {0, -1, 0}));
}

// Angles within the range EulerAngles() answers in come back unchanged; any other triple comes back as
// an equivalent rotation.
TEST_F(TransformTest, EulerAnglesRoundTrip) {
  struct Case {
    Vec3 euler;
    bool canonical;  // x in [-90, 90] away from the poles: the same numbers come back (mod 360)
  };
  // At a pitch of 90 the Y and Z angles turn about the same line, so {90,30,25} cannot come back
  // as it was, while {90,30,0} can because its roll is zero.
  const Case cases[] = {
      {{0, 0, 0}, true},        {{30, 45, 60}, true},     {{-30, 200, 10}, true},  {{10, 359.5f, 0.5f}, true},
      {{45, -45, 180}, true},   {{0, 180, 0}, true},      {{89, 10, 20}, true},    {{-89.5f, 170, -40}, true},
      {{89.9f, 30, 10}, false}, {{90, 30, 0}, true},      {{-90, 30, 0}, true},    {{90, 30, 25}, false},
      {{179, 20, 5}, false},    {{-135, 0, 270}, false},  {{400, -720, 33}, false}, {{0.001f, 0.001f, 0.001f}, true},
  };
  // std::fmod keeps the sign of its argument, so -30 stays -30 and needs the extra 360 to become
  // 330.
  auto wrap = [](float d) {
    float r = std::fmod(d, 360.0f);
    return r < 0 ? r + 360.0f : r;
  };
  // Takes the shorter way round the circle: 359.99 and 0.01 differ by 0.02, not by 359.98.
  auto angleDiff = [&](float a, float b) {
    float d = std::fabs(wrap(a) - wrap(b));
    return std::min(d, 360.0f - d);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    Quat q = Quat::Euler(c.euler);
    Vec3 back = q.EulerAngles();
    for (float a : {back.x, back.y, back.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
    // This must hold for every case, canonical or not, so it compares the rotations and not the
    // angles.
    EXPECT_TRUE(SameRotation(Quat::Euler(back), q, 0.01f));
    if (c.canonical) {
      EXPECT_LT(angleDiff(back.x, c.euler.x), 0.01f);
      EXPECT_LT(angleDiff(back.y, c.euler.y), 0.01f);
      EXPECT_LT(angleDiff(back.z, c.euler.z), 0.01f);
    }
  }
}

TEST_F(TransformTest, LocalEulerAnglesUnderAParent) {
  MakePair();
  child->SetLocalEulerAngles({10, 20, 30});
  EXPECT_TRUE(SameRotation(Quat::Euler(child->localEulerAngles()), Quat::Euler(10, 20, 30)));
  // The world angles are checked against the parent's turn times the local rotation, as in the
  // pose test above.
  EXPECT_TRUE(SameRotation(Quat::Euler(child->eulerAngles()), Quat::Euler(0, 90, 0) * Quat::Euler(10, 20, 30)));
}

}  // namespace

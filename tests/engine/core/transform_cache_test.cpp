// The world pose a transform keeps between readings: after every kind of change to it, to an ancestor or
// to the chain, position() and rotation() give the very bits the walk up the parents gives.
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "CoreTestKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

// The world pose worked out from the local values alone, with the arithmetic Transform has always used.
Vec3 ChainPoint(const Transform& t, Vec3 p) {
  Vec3 local = t.localPosition() + t.localRotation() * Vec3::Scale(t.localScale(), p);
  return t.parent() ? ChainPoint(*t.parent(), local) : local;
}
Vec3 ChainPosition(const Transform& t) {
  return t.parent() ? ChainPoint(*t.parent(), t.localPosition()) : t.localPosition();
}
Quat ChainRotation(const Transform& t) {
  return t.parent() ? ChainRotation(*t.parent()) * t.localRotation() : t.localRotation();
}

template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

class TransformCacheTest : public core_test::CoreTest {
 public:
  using CoreTest::E;
  using CoreTest::Frame;
  // Grandparent G > parent P > child C > grandchild D, a sibling S of C, and another root R; each moved,
  // turned and scaled a little so that no step of the arithmetic is trivial.
  void Build() {
    g = Make("G", nullptr, {1.5f, -2, 3.25f}, {10, 20, 30}, {1, 2, 1});
    p = Make("P", g, {0.5f, 1, -1}, {-15, 40, 5}, {0.5f, 0.5f, 2});
    c = Make("C", p, {2, 0.25f, 1}, {5, -30, 60}, {1, 1, 1});
    d = Make("D", c, {-1, 2, 0.75f}, {80, 10, -20}, {3, 1, 0.25f});
    s = Make("S", p, {0, -1, 4}, {0, 0, 45}, {1, 1, 1});
    r = Make("R", nullptr, {-7, 1, 2}, {0, 90, 0}, {2, 2, 2});
  }
  Transform* Make(const std::string& name, Transform* parent, Vec3 position, Vec3 euler, Vec3 scale) {
    Transform* t = &E().CreateGameObject(name, parent)->transform();
    t->SetLocalPosition(position);
    t->SetLocalEulerAngles(euler);
    t->SetLocalScale(scale);
    return t;
  }
  std::vector<Transform*> Live() const { return {g, p, c, d, s, r, x, y}; }

  // Reads every world pose, so that each transform keeps one before the change under test.
  void ReadAll() {
    for (Transform* t : Live())
      if (t) {
        (void)t->position();
        (void)t->rotation();
      }
  }
  ::testing::AssertionResult AllMatchTheChain() {
    for (Transform* t : Live()) {
      if (!t) continue;
      for (int pass = 0; pass < 2; ++pass) {  // the reading that fills the cache, then the one that uses it
        if (!SameBits(t->position(), ChainPosition(*t)))
          return ::testing::AssertionFailure() << t->gameObject().name << ": position is not the chain's";
        if (!SameBits(t->rotation(), ChainRotation(*t)))
          return ::testing::AssertionFailure() << t->gameObject().name << ": rotation is not the chain's";
        if (!SameBits(t->up(), ChainRotation(*t) * Vec3::up()))
          return ::testing::AssertionFailure() << t->gameObject().name << ": up is not the chain's";
      }
    }
    return ::testing::AssertionSuccess();
  }

  Transform *g = nullptr, *p = nullptr, *c = nullptr, *d = nullptr, *s = nullptr, *r = nullptr;
  Transform *x = nullptr, *y = nullptr;  // copies made by a case
};

TEST_F(TransformCacheTest, EveryChangeReachesTheKeptPoses) {
  struct Case {
    const char* what;
    std::function<void(TransformCacheTest&)> change;
  };
  const Case cases[] = {
      {"the child moves", [](auto& f) { f.c->SetLocalPosition({3, 3, 3}); }},
      {"the parent moves", [](auto& f) { f.p->SetLocalPosition({-2, 0.5f, 7}); }},
      {"the parent moves in world space", [](auto& f) { f.p->SetPosition({4, 4, -4}); }},
      {"the grandparent rotates", [](auto& f) { f.g->SetLocalRotation(Quat::Euler(0, 75, 10)); }},
      {"the grandparent turns in world space", [](auto& f) { f.g->SetRotation(Quat::Euler(33, 0, -12)); }},
      {"the grandparent turns by Euler angles", [](auto& f) { f.g->SetLocalEulerAngles({1, 2, 3}); }},
      {"the parent spins about itself", [](auto& f) { f.p->Rotate(Vec3::right(), 17); }},
      {"the parent spins in the world", [](auto& f) { f.p->Rotate({0, 25, 0}, Space::World); }},
      {"the grandparent is scaled", [](auto& f) { f.g->SetLocalScale({2, 0.5f, 3}); }},
      {"the parent is scaled to nothing on one axis", [](auto& f) { f.p->SetLocalScale({0, 1, 1}); }},
      {"the child is turned and moved at once", [](auto& f) { f.c->SetPositionAndRotation({1, 2, 3}, Quat::Euler(9, 8, 7)); }},
      {"the parent translates", [](auto& f) { f.p->Translate({1, 0, 2}); }},
      {"the parent orbits", [](auto& f) { f.p->RotateAround({0, 0, 0}, Vec3::up(), 40); }},
      {"the child looks at a point", [](auto& f) { f.c->LookAt(Vec3{10, -3, 5}); }},
      {"the grandparent's pose is written again unchanged",
       [](auto& f) {
         f.g->SetLocalPosition(f.g->localPosition());
         f.g->SetLocalRotation(f.g->localRotation());
         f.g->SetLocalScale(f.g->localScale());
       }},
      {"the child moves under the other root, keeping its world pose", [](auto& f) { f.c->SetParent(f.r, true); }},
      {"the child moves under the other root, keeping its local pose", [](auto& f) { f.c->SetParent(f.r, false); }},
      {"the parent becomes a root, keeping its world pose", [](auto& f) { f.p->SetParent(nullptr, true); }},
      {"the parent becomes a root, keeping its local pose", [](auto& f) { f.p->SetParent(nullptr, false); }},
      {"the other root goes under the grandchild", [](auto& f) { f.r->SetParent(f.d, true); }},
      {"the grandchild moves up to the grandparent", [](auto& f) { f.d->SetParent(f.g, false); }},
      {"the sibling is destroyed",
       [](auto& f) {
         f.E().DestroyImmediate(&f.s->gameObject());
         f.s = nullptr;
       }},
      {"the parent is destroyed with all below it",
       [](auto& f) {
         f.E().DestroyImmediate(&f.p->gameObject());
         f.p = f.c = f.d = f.s = nullptr;
       }},
      {"the parent's destruction comes at the end of the frame",
       [](auto& f) {
         f.E().Destroy(&f.p->gameObject());
         f.Frame();
         f.p = f.c = f.d = f.s = nullptr;
       }},
      {"a copy of the child is made under the other root",
       [](auto& f) { f.x = &Instantiate(f.c->gameObject(), Vec3{1, 1, 1}, Quat::Euler(0, 10, 0), f.r)->transform(); }},
      {"a copy of the parent is made in place, below it a copy of the child",
       [](auto& f) {
         f.x = &Instantiate(f.p->gameObject(), f.g)->transform();
         f.y = f.x->GetChild(0)->GetChild(0);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    x = y = nullptr;
    Build();
    ReadAll();
    k.change(*this);
    EXPECT_TRUE(AllMatchTheChain());
    // And a change after that, on what the first one left kept.
    ReadAll();
    if (g) g->SetLocalPosition(g->localPosition() + Vec3{0.25f, 0, 0});
    EXPECT_TRUE(AllMatchTheChain());
  }
}

// The objects of a scene file, read where the file places them.
TEST_F(TransformCacheTest, ObjectsFromAFileStandWhereTheChainPutsThem) {
  ASSERT_TRUE(t.LoadSceneText(R"({"objects": [
    {"name": "Base", "position": [1, 2, 3], "rotation": [0, 30, 0], "scale": [2, 2, 2], "children": [
      {"name": "Arm", "position": [0, 1, 0], "rotation": [45, 0, 0], "children": [
        {"name": "Hand", "position": [0, 0, 2], "scale": [1, 3, 1]}]}]}]})"));
  g = &FindByPath("Base")->transform();
  p = &FindByPath("Base/Arm")->transform();
  c = &FindByPath("Base/Arm/Hand")->transform();
  EXPECT_TRUE(AllMatchTheChain());
  ReadAll();
  p->Rotate({0, 0, 90});
  EXPECT_TRUE(AllMatchTheChain());
}

// Random hierarchies under random changes, each reading checked against the walk up the parents.
TEST_F(TransformCacheTest, RandomChangesAndReadingsAgreeWithTheChain) {
  std::mt19937 rng(20270105);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto vec = [&](float lo, float hi) { return Vec3{uniform(lo, hi), uniform(lo, hi), uniform(lo, hi)}; };
  auto pick = [&](const std::vector<Transform*>& from) {
    return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng)];
  };
  std::vector<Transform*> all;
  for (int i = 0; i < 16; ++i) {
    Transform* parent = all.empty() || rng() % 4 == 0 ? nullptr : pick(all);
    all.push_back(Make("T" + std::to_string(i), parent, vec(-5, 5), vec(-180, 180), vec(0.5f, 2)));
  }
  int mismatches = 0;
  for (int step = 0; step < 4000 && mismatches == 0; ++step) {
    Transform* t = pick(all);
    switch (rng() % 12) {
      case 0: t->SetLocalPosition(vec(-5, 5)); break;
      case 1: t->SetLocalRotation(Quat::Euler(vec(-180, 180))); break;
      case 2: t->SetLocalScale(vec(0.5f, 2)); break;
      case 3: t->SetPosition(vec(-20, 20)); break;
      case 4: t->SetRotation(Quat::Euler(vec(-180, 180))); break;
      case 5: t->Rotate(vec(-30, 30), rng() % 2 ? Space::Self : Space::World); break;
      case 6: {
        Transform* to = pick(all);
        t->SetParent(to == t || rng() % 5 == 0 ? nullptr : to, rng() % 2 == 0);
        break;
      }
      case 7: t->SetLocalPosition(t->localPosition()); break;
      default: {  // reads, as scripts interleave them with the writes
        Transform* u = pick(all);
        mismatches += !SameBits(u->position(), ChainPosition(*u));
        mismatches += !SameBits(u->rotation(), ChainRotation(*u));
        mismatches += !SameBits(u->TransformPoint({1, 2, 3}), ChainPoint(*u, {1, 2, 3}));
        break;
      }
    }
    if (step % 97 == 0)
      for (Transform* u : all) {
        mismatches += !SameBits(u->position(), ChainPosition(*u));
        mismatches += !SameBits(u->rotation(), ChainRotation(*u));
      }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace

// Minimap icons: world points placed on the map, pinned to its edge, hidden and shown.
#include "VehicleTestKit.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/MiniMapController.h"
#include "engine/vehicle/MiniMapItem.h"

namespace vehicle_test {
namespace {

using engine::MiniMapItem;
using engine::Vec2;
using engine::Vec3;

// A map camera 100 units above the origin looking straight down, showing 100 x 100 units on a
// 200 x 200 icon root: 2 icon units per world unit, world +x to the right and +z up.
class MiniMapTest : public VehicleTest {
 protected:
  // Builds the camera, the icon root and the map that joins them. Items are left to the tests,
  // which create them once the map exists.
  void SetUp() override {
    engine::GameObject* camObj = t.engine.CreateGameObject("MapCamera");
    // A turn of 90 degrees about x points the camera straight down.
    camObj->transform().SetPositionAndRotation({0, 100, 0}, engine::Quat::Euler(90, 0, 0));
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->orthographic = true;
    // Half the height of the view, so 50 shows 100 units; the aspect of 1 makes the width the
    // same.
    cam->orthographicSize = 50;
    cam->aspect = 1;

    engine::GameObject* canvas = t.engine.CreateGameObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* root = t.engine.CreateGameObject("Icons", &canvas->transform());
    auto* rt = root->AddComponent<engine::RectTransform>();
    rt->sizeDelta = {200, 200};

    map = t.engine.CreateGameObject("MiniMap")->AddComponent<engine::MiniMapController>();
    map->mapCamera = cam;
    map->iconRoot = rt;
  }
  // Run at least one frame after this before reading the icon, as the tests below do.
  MiniMapItem* MakeItem(Vec3 at) {
    engine::GameObject* o = t.engine.CreateGameObject("Item");
    o->transform().SetPosition(at);
    return o->AddComponent<MiniMapItem>();
  }
  engine::MiniMapController* map = nullptr;
};

TEST_F(MiniMapTest, TheMapCameraStaysOverItsTarget) {
  engine::GameObject* car = t.engine.CreateGameObject("Car");
  car->transform().SetPosition({120, 1, -40});
  map->m_Target = &car->transform();
  t.Frames(1);
  // The camera takes x and z from its target and keeps its own height of 100.
  EXPECT_EQ(map->mapCamera->transform().position(), (Vec3{120, 100, -40}));
  // An item over the car sits in the map's middle.
  MiniMapItem* item = MakeItem({120, 0, -40});
  t.Frames(1);
  EXPECT_NEAR(item->iconPosition().x, 0, 1e-3f);
  EXPECT_NEAR(item->iconPosition().y, 0, 1e-3f);
  // With following off the camera stays where it last was, although the target moves back to the
  // origin.
  map->followTarget = false;
  car->transform().SetPosition({0, 1, 0});
  t.Frames(1);
  EXPECT_EQ(map->mapCamera->transform().position(), (Vec3{120, 100, -40}));
}

struct PlaceCase {
  const char* name;
  Vec3 world;
  // Added to the item's world position before it is placed on the map.
  Vec3 offset;
  // True pins an icon that would leave the map to its edge; false lets it run on outside.
  bool offScreen;
  // The expected icon position, measured from the middle of the map in icon units.
  Vec2 icon;
  bool onEdge;
};

class PlaceTest : public MiniMapTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PlaceTest, PlacesTheIconOverItsTarget) {
  const PlaceCase& c = GetParam();
  MiniMapItem* item = MakeItem(c.world);
  item->OffSet = c.offset;
  item->OffScreen = c.offScreen;
  t.Frames(1);
  ASSERT_NE(item->icon(), nullptr);
  // Without this long step the size could still be on its way to the target value compared below.
  item->Place(1);  // the size eases all the way in a step this long
  EXPECT_NEAR(item->iconPosition().x, c.icon.x, 1e-3f);
  EXPECT_NEAR(item->iconPosition().y, c.icon.y, 1e-3f);
  EXPECT_EQ(item->onEdge(), c.onEdge);
  // An icon on the edge has a size of its own, so being pinned changes more than the position.
  EXPECT_FLOAT_EQ(item->iconSize(), c.onEdge ? item->OffScreenSize : item->Size);
  auto* rt = item->icon()->GetComponent<engine::RectTransform>();
  EXPECT_EQ(rt->anchoredPosition, item->iconPosition());
  EXPECT_TRUE(item->icon()->transform().IsChildOf(map->iconRoot->transform()));
}

// World x and z are doubled and height is ignored: {-10, 40, -25} lands at {-20, -50}, and the
// offset {5, 3, 10} at {10, 20}. Pinning works per axis: {200, 0, 10} would be at {400, 20}, so x
// is held at 99.99 while y keeps its 20. The last row has pinning off and stays at 400 without
// counting as on the edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceTest,
    ::testing::Values(PlaceCase{"Centre", {0, 0, 0}, {}, true, {0, 0}, false},
                      PlaceCase{"RightOfCentre", {25, 0, 0}, {}, true, {50, 0}, false},
                      PlaceCase{"BehindAndHighUp", {-10, 40, -25}, {}, true, {-20, -50}, false},
                      PlaceCase{"WithOffset", {0, 0, 0}, {5, 3, 10}, true, {10, 20}, false},
                      PlaceCase{"PinnedToTheRightEdge", {200, 0, 10}, {}, true, {99.99f, 20}, true},
                      PlaceCase{"PinnedToTheCorner", {-300, 0, -300}, {}, true, {-99.99f, -99.99f}, true},
                      PlaceCase{"FreeOutsideTheMap", {200, 0, 0}, {}, false, {400, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MiniMapTest, IconFollowsAMovingTargetAndHidesWithTheItem) {
  MiniMapItem* item = MakeItem({0, 0, 0});
  t.Frames(1);
  item->transform().SetPosition({0, 0, 10});
  t.Frames(1);
  // 10 units along z give 20 icon units, so the icon is placed anew after the item has moved.
  EXPECT_NEAR(item->iconPosition().y, 20, 1e-3f);

  item->HideItem();
  EXPECT_FALSE(item->icon()->activeSelf());
  item->ShowItem();
  EXPECT_TRUE(item->icon()->activeSelf());
  // Disabling the component must hide the icon just as HideItem does, and enabling it must bring
  // the icon back.
  item->SetEnabled(false);
  EXPECT_FALSE(item->icon()->activeSelf());
  item->SetEnabled(true);
  EXPECT_TRUE(item->icon()->activeSelf());

  engine::GameObject* icon = item->icon();
  // The icon hangs under the map's root and not under the item, so it has to be removed along with
  // the item. The Ref reads as empty once its object is gone, where the bare pointer would dangle.
  engine::Ref<engine::GameObject> iconRef(icon);
  engine::DestroyImmediate(&item->gameObject());
  t.Frames(1);
  EXPECT_FALSE(iconRef);
}

TEST_F(MiniMapTest, AnItemWithoutAMapSaysSoAndHasNoIcon) {
  // Must come before the item is made, so that the item finds no map on its first frame.
  engine::DestroyImmediate(&map->gameObject());
  MiniMapItem* item = MakeItem({0, 0, 0});
  t.Frames(1);
  EXPECT_EQ(item->icon(), nullptr);
  EXPECT_TRUE(engine::Log::Contains("You need a MiniMap in scene for use MiniMap Items."));
  t.Frames(2);  // no icon to place, nothing breaks
}

// A map switched off while the items start (a tutorial's intro) gets their icons once it is on again.
TEST_F(MiniMapTest, ItemsFindAMapThatComesOnLater) {
  map->gameObject().SetActive(false);
  MiniMapItem* item = MakeItem({0, 0, 10});
  t.Frames(2);
  EXPECT_EQ(item->icon(), nullptr);
  EXPECT_FALSE(engine::Log::Contains("You need a MiniMap in scene"));
  map->gameObject().SetActive(true);
  t.Frames(1);
  ASSERT_NE(item->icon(), nullptr);
  EXPECT_TRUE(item->icon()->activeInHierarchy());
  EXPECT_EQ(&item->icon()->transform().parent()->gameObject(), &map->iconRoot->gameObject());
  EXPECT_NEAR(item->iconPosition().y, 20, 1e-3f);
  // Off and on again: the same icon, none added.
  map->gameObject().SetActive(false);
  map->gameObject().SetActive(true);
  engine::GameObject* icon = item->icon();
  t.Frames(1);
  EXPECT_EQ(item->icon(), icon);
  EXPECT_EQ(map->iconRoot->transform().childCount(), 1);
}

TEST_F(VehicleTest, MapTargetDefaultsToTheChosenCar) {
  // Supplies the index into AllCars that a map uses when no target has been set on it.
  engine::MiniMapController::SetDefaultTargetIndexSource([] { return 1; });
  engine::GameObject* a = t.engine.CreateGameObject("CarA");
  engine::GameObject* b = t.engine.CreateGameObject("CarB");
  // The map is set up on a template, so AllCars is already filled when the live copy is made. The
  // target is read right after Instantiate, with no frame in between.
  engine::GameObject* holder = t.engine.CreateTemplate("Map");
  auto* map = holder->AddComponent<engine::MiniMapController>();
  map->AllCars = {a, b};
  engine::GameObject* live = engine::Instantiate(*holder);
  // Index 1 of {a, b} is the second car.
  EXPECT_EQ(live->GetComponent<engine::MiniMapController>()->m_Target.get(), &b->transform());

  engine::MiniMapController::SetDefaultTargetIndexSource([] { return 7; });  // out of range: unset
  live = engine::Instantiate(*holder);
  EXPECT_EQ(live->GetComponent<engine::MiniMapController>()->m_Target.get(), nullptr);
}

}  // namespace
}  // namespace vehicle_test

// The off-road garage: browsing, prices and purchases, and play by "MODE".
#include <fmt/format.h>

#include "OffroadFixture.h"
#include "engine/core/Log.h"
#include "game/menus/GaragePage.h"

namespace offroad_test {
namespace {

// Builds the garage page from bare objects. A test writes its Prefs before CreateGarage, and one
// that loops destroys root before it builds the next page.
class OffroadGarage : public OffroadScene {
 protected:
  void CreateGarage() {
    root = t.engine.CreateGameObject("Garage");
    // The root stays inactive while the lists and fields are filled; activating it last and
    // running two frames lets the page start with them in place.
    root->SetActive(false);
    g = root->AddComponent<GaragePage>();
    for (int n = 1; n <= 6; ++n) {
      g->_AllBusList.push_back(Obj("Vehicle" + std::to_string(n), n == 1));
      g->busdetaillist.push_back(Obj("Detail" + std::to_string(n), n == 1));
      // Vehicle 1 has no price object, so this list is one shorter than the others: vehicle 2 sits
      // at index 0 and vehicle 6 at index 4.
      if (n >= 2) g->_AllBusPriceList.push_back(Obj("Price" + std::to_string(n), false));
    }
    g->LeftArrowObject = Obj("Left", false);
    g->RightArrowObject = Obj("Right");
    g->_nextButton = Obj("Play");
    g->black = Obj("Popup", false);
    g->_loadingScreen = Obj("Loading", false);
    g->coinShow = Label("Coins");
    root->SetActive(true);
    t.Frames(2);
  }
  bool PriceShown(int n) { return Shown(g->_AllBusPriceList[n - 2]); }
  GaragePage* g = nullptr;
};

TEST_F(OffroadGarage, EachVehicleSellsForItsPriceAndExactlyEnoughCoinsBuyIt) {
  // Indexed by vehicle number; the entries for 0 and 1 are only padding, as the loop starts at 2.
  const int prices[] = {0, 0, 10000, 25000, 50000, 80000, 100000};
  for (int n = 2; n <= 6; ++n) {
    SCOPED_TRACE(fmt::format("vehicle {}", n));
    Prefs::DeleteAll();
    Prefs::SetInt("Tcoins", prices[n] - 1);
    CreateGarage();
    g->BuyBus(n);
    EXPECT_TRUE(Shown(g->black));
    EXPECT_EQ(Prefs::GetInt("Tcoins"), prices[n] - 1);
    EXPECT_FALSE(Prefs::HasKey(GaragePage::OwnershipKey(n)));
    // Dismisses the refusal's popup first; left up, it would hide whether the purchase below
    // raised one of its own.
    g->Cross();
    Prefs::SetInt("Tcoins", prices[n]);
    g->BuyBus(n);
    EXPECT_FALSE(Shown(g->black));
    EXPECT_EQ(Prefs::GetInt(GaragePage::OwnershipKey(n)), 1);
    EXPECT_EQ(Prefs::GetInt("Tcoins"), 0);
    EXPECT_EQ(Prefs::GetInt("OWNED_Car"), 1);
    Prefs::SetInt("Tcoins", 1000000);
    g->BuyBus(n);  // owned already: refused, nothing taken
    EXPECT_TRUE(Shown(g->black));
    EXPECT_EQ(Prefs::GetInt("Tcoins"), 1000000);
    t.engine.DestroyImmediate(root);
  }
}

TEST_F(OffroadGarage, BrowsingStoresTheVehicleAndShowsItsPriceOrThePlayButton) {
  // Vehicle 6 is owned beforehand, so the walk meets prices first and ends on the play button.
  Prefs::SetInt("BUY_BUS_6", 1);
  CreateGarage();
  g->RightArrow();
  t.Frames(1);
  EXPECT_EQ(Prefs::GetInt("SELECTED_BUS"), 2);
  EXPECT_TRUE(PriceShown(2));
  EXPECT_FALSE(Shown(g->_nextButton));
  EXPECT_TRUE(Shown(g->LeftArrowObject));
  EXPECT_TRUE(Shown(g->_AllBusList[1]));
  EXPECT_FALSE(Shown(g->_AllBusList[0]));
  EXPECT_EQ(g->_AllBusList[0]->transform().position(), engine::Vec3(-114, -993, -1544));
  // From 2, three steps reach 5. No frame runs before the check, so RightArrow itself must update
  // the price.
  for (int k = 0; k < 3; ++k) g->RightArrow();
  EXPECT_TRUE(PriceShown(5));
  g->RightArrow();
  t.Frames(1);
  EXPECT_EQ(Prefs::GetInt("SELECTED_BUS"), 6);
  EXPECT_TRUE(Shown(g->_nextButton));
  EXPECT_FALSE(Shown(g->RightArrowObject));
}

TEST_F(OffroadGarage, PlayStoresTheVehicleAndGoesWhereTheModeSays) {
  struct Case {
    const char* mode;
    const char* scene;  // the scene asked for; empty: the garage stays
  } cases[] = {{"Challange", "missionScene"}, {"Free", "freemode"}, {"Other", ""}};
  for (const Case& c : cases) {
    Prefs::DeleteAll();
    Prefs::SetString("MODE", c.mode);
    // Without this, the scene request logged for an earlier mode would be counted again in the
    // later ones.
    engine::Log::ClearCaptured();
    CreateGarage();
    // Set after the page has started, so its start cannot replace the choice.
    GaragePage::_BusSelect = 3;
    g->nextWork();
    t.Frames(2);
    EXPECT_EQ(Prefs::GetInt("SELECTED_BUS"), 3) << c.mode;
    // The test engine has no build list, so a scene asked for says so in the log.
    for (const char* scene : {"missionScene", "freemode"})
      EXPECT_EQ(engine::Log::Count(fmt::format("'{}' couldn't be loaded", scene)), std::string(c.scene) == scene ? 1u : 0u)
          << c.mode;
    EXPECT_EQ(Shown(g->_loadingScreen), std::string(c.mode) == "Free") << c.mode;
    t.engine.DestroyImmediate(root);
  }
}

}  // namespace
}  // namespace offroad_test

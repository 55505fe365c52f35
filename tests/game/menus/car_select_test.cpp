// The city garage's start, browsing, buying, confirming, the doors and the coin labels.
#include <string>
#include <vector>

#include "GarageFixture.h"
#include "game/services/BridgeController.h"
#include "game/services/MediationManager.h"

namespace garage_test {
namespace {

using Orbelt::Bridge::BridgeController;

// The three cases are the first car, one in the middle and the last: car 0 has nothing before it,
// car 5 nothing after it, and car 3 needs both buttons.
TEST_F(GarageTest, StartShowsTheStoredCarWithTheBrowseButtonsItNeeds) {
  struct Case {
    int carId;
    bool prevShown, nextShown;
  };
  for (const Case c : {Case{0, false, true}, Case{3, true, true}, Case{5, true, false}}) {
    SCOPED_TRACE(c.carId);
    // The prefs are wiped for each case because starting the garage writes keys itself. Without
    // this, cases two and three could pass on what case one left behind.
    Prefs::DeleteAll();
    Prefs::SetInt("CarID", c.carId);
    Prefs::SetInt("Tcoins", 1234);
    Create();
    EXPECT_EQ(garage->ID, c.carId);
    EXPECT_EQ(Active(garage->PrevBtn), c.prevShown);
    EXPECT_EQ(Active(garage->NextBtn), c.nextShown);
    EXPECT_EQ(ShownCars(), std::vector<int>{c.carId});
    EXPECT_EQ(garage->homeCoinText->text, "1234");
    // Nothing in this test sets these two keys, so finding 3 shows that starting the garage wrote
    // them. 3 is also the value a purchase stores for a car.
    EXPECT_EQ(Prefs::GetInt("Car0"), 3);
    EXPECT_EQ(Prefs::GetInt("FirstRun"), 3);
    // Even the shown car's door stays closed after a start; the door test further down sees one
    // open only after browsing.
    for (int i = 0; i < kCars; ++i) EXPECT_TRUE(doors[i]->Closed()) << i;
    ASSERT_EQ(garage->currentcolor.size(), static_cast<size_t>(kCars));
    for (const engine::Color& applied : garage->currentcolor) EXPECT_EQ(applied, kFactoryPaint);
  }
}

// An id past either end goes to the nearest car: 9 becomes 5 and -3 becomes 0. The log must name
// the key and hold exactly one error.
TEST_F(GarageTest, AStoredCarIdOutsideTheCarsIsBroughtIntoRangeWithOneError) {
  struct Case {
    int stored, shown;
  };
  for (const Case c : {Case{9, 5}, Case{-3, 0}}) {
    SCOPED_TRACE(c.stored);
    Prefs::DeleteAll();
    Prefs::SetInt("CarID", c.stored);
    // Cleared right before the start, so that Errors() counts this start alone and not the
    // previous case.
    engine::Log::ClearCaptured();
    Create();
    EXPECT_EQ(garage->ID, c.shown);
    EXPECT_EQ(ShownCars(), std::vector<int>{c.shown});
    EXPECT_EQ(Errors(), 1u);
    EXPECT_TRUE(engine::Log::Contains("\"CarID\""));

    // The paint buttons read it the same way.
    Prefs::SetInt("CarID", c.stored);
    engine::Log::ClearCaptured();
    // The bad id is back in the store by now, so the paint button meets it itself. The button
    // named "2" must put newcolor[2] on the car the id is clamped to, again with one error.
    PaintButton("2")->changeCol();
    EXPECT_EQ(Paint(c.shown), materials->newcolor[2]);
    EXPECT_EQ(Errors(), 1u);
  }
}

TEST_F(GarageTest, BrowsingOntoALockedCarStoresItAndOffersItsBuyButtonAndPrices) {
  struct Case {
    int car;
    const char* buyButton;
    const char* price;
    const char* oldPrice;
  };
  // The rows must stay in car order from 1 to 5, because each pass presses next once on the same
  // garage and expects to land on the row's car.
  const Case cases[] = {{1, "Buy", "15,000", "25,000"},
                        {2, "Buy", "30,000", "42,000"},
                        {3, "Buy", "50,000", "70,000"},
                        {4, "Buy2ndLast", "100,000", "130,000"},
                        {5, "BuyLast", "150,000", "210,000"}};
  Create();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.car);
    root->SendMessage("NextCar");
    EXPECT_EQ(Prefs::GetInt("CarID"), c.car);
    EXPECT_EQ(ShownCars(), std::vector<int>{c.car});
    EXPECT_FALSE(Active(garage->Select));
    // Compares each button's name with the row's, so exactly one of the three may be showing. Car
    // 4 must hide both Buy and BuyLast, for example.
    for (const auto* button : {&garage->Buy, &garage->Buy2ndLast, &garage->BuyLast})
      EXPECT_EQ(Active(*button), (*button)->name == c.buyButton) << (*button)->name;
    EXPECT_EQ(garage->CarValue->text, c.price);
    EXPECT_EQ(garage->OldCarVlaue->text, c.oldPrice);
    EXPECT_TRUE(Active(garage->PrevBtn));
  }
  EXPECT_FALSE(Active(garage->NextBtn));
}

TEST_F(GarageTest, AnOwnedCarOffersTheConfirmButtonAndNoPrice) {
  // Only car 2 is added as owned, so car 1 on the way there is still locked and writes its prices
  // first.
  Own({2});
  Create();
  root->SendMessage("NextCar");  // car 1, locked
  root->SendMessage("NextCar");  // car 2, owned
  EXPECT_TRUE(Active(garage->Select));
  EXPECT_FALSE(Active(garage->Buy));
  EXPECT_FALSE(Active(garage->Buy2ndLast));
  EXPECT_FALSE(Active(garage->BuyLast));
  EXPECT_EQ(garage->CarValue->text, "");
  // This is car 1's old price from the step before; car 2's own would read 42,000.
  EXPECT_EQ(garage->OldCarVlaue->text, "25,000");  // the old price keeps its text
}

TEST_F(GarageTest, BrowsingStopsAtBothEnds) {
  Prefs::SetInt("CarID", 5);
  Create();
  // Switched on by hand so that finding it hidden afterwards proves NextCar hid it, rather than
  // the start having done so. PrevBtn gets the same treatment below.
  garage->NextBtn->SetActive(true);
  root->SendMessage("NextCar");
  EXPECT_EQ(garage->ID, 5);
  EXPECT_FALSE(Active(garage->NextBtn));

  // Five steps take the garage from car 5 down to car 0.
  for (int i = 0; i < 5; ++i) root->SendMessage("PrevCar");
  EXPECT_EQ(garage->ID, 0);
  EXPECT_EQ(Prefs::GetInt("CarID"), 0);
  EXPECT_FALSE(Active(garage->PrevBtn));
  EXPECT_TRUE(Active(garage->NextBtn));
  garage->PrevBtn->SetActive(true);
  root->SendMessage("PrevCar");
  EXPECT_EQ(garage->ID, 0);
  EXPECT_FALSE(Active(garage->PrevBtn));
}

// Showing a car lowers it by kShowDrop. If that were taken off the current height each time, a car
// would sink further with every visit, which the three rounds back and forth would reveal.
TEST_F(GarageTest, EveryShowingRestsACarAtTheSameHeight) {
  Create();
  const float rest = kCarHeight - CarSelect::kShowDrop;
  EXPECT_FLOAT_EQ(garage->cars[0]->transform().localPosition().y, rest);
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 5; ++i) {
      root->SendMessage("NextCar");
      EXPECT_FLOAT_EQ(garage->cars[garage->ID]->transform().localPosition().y, rest);
    }
    for (int i = 0; i < 5; ++i) {
      root->SendMessage("PrevCar");
      EXPECT_FLOAT_EQ(garage->cars[garage->ID]->transform().localPosition().y, rest);
    }
  }
  for (int i = 0; i < kCars; ++i) {
    EXPECT_FLOAT_EQ(garage->cars[i]->transform().localPosition().y, rest) << i;
    // The cars stand 10 units apart along x, and showing them must move the height only.
    EXPECT_FLOAT_EQ(garage->cars[i]->transform().localPosition().x, i * 10.0f) << i;
  }
}

TEST_F(GarageTest, TheShownCarsDoorOpensAndTheOthersClose) {
  Create();
  root->SendMessage("NextCar");
  root->SendMessage("NextCar");
  EXPECT_EQ(OpenDoors(), std::vector<int>{2});
  for (int i : {0, 1, 3, 4, 5}) EXPECT_TRUE(doors[i]->Closed()) << i;

  // The home menu resets the doors by message when it opens the garage from a mode choice.
  for (FakeDoors* d : doors) d->bools.clear();
  root->SendMessage("doorAnimReset");
  EXPECT_EQ(OpenDoors(), std::vector<int>{2});
  for (int i : {0, 1, 3, 4, 5}) EXPECT_TRUE(doors[i]->Closed()) << i;

  // Steps from car 2 back to car 1, then resets directly instead of by message; the open door must
  // follow the new car.
  garage->PrevCar();
  garage->doorAnimReset();
  EXPECT_EQ(OpenDoors(), std::vector<int>{1});
}

TEST_F(GarageTest, CarsWithoutADoorAnimatorAreSkipped) {
  Create([&] {
    // Two ways to have no animator: an empty entry for car 3, and a list one shorter than the
    // cars, which makes index 5 out of range.
    garage->carsAnimation[3] = nullptr;
    garage->carsAnimation.pop_back();  // car 5 has no entry at all
  });
  engine::Log::ClearCaptured();
  for (int i = 0; i < 5; ++i) garage->NextCar();
  EXPECT_EQ(garage->ID, 5);
  EXPECT_TRUE(OpenDoors().empty());
  for (int i : {0, 1, 2, 4}) EXPECT_TRUE(doors[i]->Closed()) << i;
  // Two steps back from car 5 end on car 3, the one with the empty entry, so again no door may be
  // open.
  garage->PrevCar();
  garage->PrevCar();
  EXPECT_TRUE(OpenDoors().empty());
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(GarageTest, BuyingWithExactlyThePriceLeavesNoCoinsAndOwnsTheCar) {
  Create();
  garage->NextCar();
  // Car 1 costs 15,000, so the balance equals the price exactly: the purchase must go through and
  // leave 15,000 - 15,000 = 0.
  Prefs::SetInt("Tcoins", 15000);
  Prefs::SetInt("OWNED_Car", 2);
  root->SendMessage("BuyCar");
  EXPECT_EQ(Prefs::GetInt("Tcoins"), 0);
  EXPECT_EQ(Prefs::GetInt("Car1"), 3);
  // OWNED_Car goes up by one from the 2 set above; it does not take the number of the car just
  // bought.
  EXPECT_EQ(Prefs::GetInt("OWNED_Car"), 3);
  EXPECT_TRUE(Active(garage->Select));
  EXPECT_FALSE(Active(garage->Buy));
  EXPECT_FALSE(Active(garage->Buy2ndLast));
  EXPECT_FALSE(Active(garage->BuyLast));
  EXPECT_EQ(garage->homeCoinText->text, "0");
  EXPECT_EQ(garage->CarValue->text, "");
  EXPECT_EQ(garage->playerName2->text, "Bolt");
  EXPECT_EQ(garage->playerName->text, "");
  EXPECT_FALSE(Active(garage->promptObj));
}

TEST_F(GarageTest, BuyingWithTooFewCoinsOnlyShowsThePrompt) {
  Create();
  for (int i = 0; i < 5; ++i) garage->NextCar();
  // One coin short of the 150,000 that car 5 costs.
  Prefs::SetInt("Tcoins", 149999);
  root->SendMessage("BuyCar");
  EXPECT_TRUE(Active(garage->promptObj));
  EXPECT_EQ(Prefs::GetInt("Tcoins"), 149999);
  // HasKey is stricter than reading the value: even a stored 0 would fail here, so a refused
  // purchase may not write the keys at all.
  EXPECT_FALSE(Prefs::HasKey("Car5"));
  EXPECT_FALSE(Prefs::HasKey("OWNED_Car"));
  EXPECT_TRUE(Active(garage->BuyLast));
  EXPECT_EQ(garage->CarValue->text, "150,000");
  root->SendMessage("HidePrompt");
  EXPECT_FALSE(Active(garage->promptObj));
  root->SendMessage("ShowPrompt");
  EXPECT_TRUE(Active(garage->promptObj));
}

TEST_F(GarageTest, ConfirmingAnOwnedCarHandsItToTheHomeMenu) {
  Own({3});
  Create();
  for (int i = 0; i < 3; ++i) garage->NextCar();
  Prefs::SetInt("CarID", 0);  // the store may have moved on; the confirm writes the shown car
  root->SendMessage("SelectCar");
  EXPECT_EQ(menu->handOvers, 1);
  EXPECT_EQ(menu->carAtHandOver, 3);
  EXPECT_EQ(Prefs::GetInt("CarID"), 3);
}

TEST_F(GarageTest, ConfirmingALockedCarDoesNothing) {
  Create();
  garage->NextCar();
  // Browsing stored 1, so the key is moved to 0 to make any write by SelectCar visible. Car 1 was
  // never bought and must not be confirmed.
  Prefs::SetInt("CarID", 0);
  root->SendMessage("SelectCar");
  EXPECT_EQ(menu->handOvers, 0);
  EXPECT_EQ(Prefs::GetInt("CarID"), 0);
}

// An ad network that holds an interstitial on screen until told to close it.
class HeldInterstitials : public MediationManager {
 public:
  std::vector<std::string> shown;
  bool IsInterstitialAvailable() override { return true; }

 protected:
  // Records the placement and reports nothing back, so the ad counts as open until the test calls
  // OnInterstitialHidden.
  void PresentInterstitial(std::string_view placement) override { shown.emplace_back(placement); }
};

TEST_F(GarageTest, WithAdsBeforePlayTheConfirmWaitsForTheInterstitialToClose) {
  GameObject* services = t.engine.CreateGameObject("Services");
  // Kept inactive until the facade has its network and play count, so the components first run
  // with their wiring complete.
  services->SetActive(false);
  auto* facade = services->AddComponent<BridgeController>();
  auto* network = services->AddComponent<HeldInterstitials>();
  facade->AdsManager = network;
  facade->PlayCount = 1000;  // past any play-count threshold
  services->SetActive(true);
  Prefs::SetInt("ShowAdsPlay", 1);
  Own({0});
  Create();

  garage->SelectCar();
  EXPECT_EQ(network->shown, std::vector<std::string>{"selectcar"});
  // Frames pass while the ad is still up, to show that the confirm waits for the close and not for
  // a timer.
  t.Frames(3);
  EXPECT_EQ(menu->handOvers, 0);
  network->OnInterstitialHidden();
  t.Frames(3);
  EXPECT_EQ(menu->handOvers, 1);
  EXPECT_EQ(menu->carAtHandOver, 0);
}

TEST_F(GarageTest, WithAdsBeforePlayButNoFacadeTheConfirmGoesOnWithOneError) {
  Prefs::SetInt("ShowAdsPlay", 1);
  // Car 0 is owned from the start, so the confirm is not refused as it is for a locked car.
  Create();
  engine::Log::ClearCaptured();
  garage->SelectCar();
  EXPECT_EQ(menu->handOvers, 1);
  EXPECT_EQ(Errors(), 1u);
}

TEST_F(GarageTest, WithoutAHomeMenuTheConfirmSaysSo) {
  // The home menu object is destroyed, so the confirm has nobody to hand the car to and must log
  // that.
  Create([&] { engine::DestroyImmediate(menuObj); });
  engine::Log::ClearCaptured();
  garage->SelectCar();
  EXPECT_EQ(Prefs::GetInt("CarID"), 0);
  EXPECT_TRUE(engine::Log::Contains("no home menu"));
}

TEST_F(GarageTest, OwningEveryCityCarIsReportedEachStartWhileSignedIn) {
  struct Case {
    std::vector<int> owned;  // besides car 0, owned from the start
    bool signedIn;
    size_t reports;
  };
  // All five further cars while signed in give one report, the same cars while signed out give
  // none, and leaving out car 5 gives none.
  for (const Case& c : {Case{{1, 2, 3, 4, 5}, true, 1}, Case{{1, 2, 3, 4, 5}, false, 0}, Case{{1, 2, 3, 4}, true, 0}}) {
    SCOPED_TRACE(c.owned.size());
    Prefs::DeleteAll();
    for (int car : c.owned) Own({car});
    FakeAchievements service;
    service.signedIn = c.signedIn;
    GarageAchievements::service = &service;
    Create();
    ASSERT_EQ(service.reports.size(), c.reports);
    if (c.reports) {
      EXPECT_EQ(service.reports[0].first, GarageAchievements::kAllCityCars);
      EXPECT_EQ(service.reports[0].second, 100.0);
    }
    // The service is a local of this pass and dies at its end, so the static pointer is dropped
    // first.
    GarageAchievements::service = nullptr;
  }
}

TEST_F(GarageTest, TheCoinLabelsFollowTheBalanceEveryPhysicsStep) {
  Create();
  // The balance goes straight into the store without calling the garage, so the labels can only
  // change if the garage keeps reading it.
  Prefs::SetInt("Tcoins", 777);
  t.Frames(3);
  for (const auto* label : {&garage->homeCoinText, &garage->garageCoinText, &garage->missionCoinText,
                            &garage->cashStoreCoinText, &garage->dinoModeCoinText, &garage->CoinValueupgrade})
    EXPECT_EQ((*label)->text, "777") << (*label)->gameObject().name;
}

TEST_F(GarageTest, AnEmptyGarageNeverCrashes) {
  GameObject* bare = t.engine.CreateGameObject("Bare");
  bare->SetActive(false);
  // This garage has no cars, buttons or labels assigned, so every handler below meets empty
  // references and lists.
  auto* empty = bare->AddComponent<CarSelect>();
  Prefs::SetInt("CarID", 4);
  Prefs::SetInt("Tcoins", 100000);
  bare->SetActive(true);
  t.Frames(2);
  for (const char* handler : {"NextCar", "PrevCar", "BuyCar", "SelectCar", "ShowCarValues", "doorAnimReset",
                              "upgradeCAll", "Upgrade", "BackfromupgradetoGarage", "Custmise", "Apply", "Suspension",
                              "Camber", "Numberplate", "BodyPaint", "BacktoCustmiseWithoutApply", "BUS1_Acceleration"})
    bare->SendMessage(handler);
  // The stored id 4 would be valid with six cars, but with none the id has to stay 0.
  EXPECT_EQ(empty->ID, 0);
  // BuyCar is among the handlers and 100,000 is exactly car 4's price, so an unchanged balance
  // shows that nothing was sold.
  EXPECT_EQ(Prefs::GetInt("Tcoins"), 100000);
}

}  // namespace
}  // namespace garage_test

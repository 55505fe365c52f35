/*
 * Runs a browse, buy and confirm cycle around one index, ID, with ownership, coins and the chosen
 * car kept in Prefs. Start loads the stored car and takes snapshots of heights and paint that
 * later steps rely on. NextCar and PrevCar change ID first and then call the Show and Apply
 * helpers, which read ID to set the model, doors, buttons and price. BuyCar moves coins into
 * ownership, and FinishSelect passes an owned car on to the menu.
 */
#include "game/menus/CarSelect.h"

#include <array>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneEvent.h"
#include "engine/prefs/Prefs.h"
#include "game/menus/ChangeMaterials.h"
#include "game/menus/DoorAnimator.h"
#include "game/menus/GarageAchievements.h"
#include "game/menus/StoredCarId.h"
#include "game/services/AdSteps.h"
#include "game/services/BridgeController.h"

namespace {

using engine::Prefs;

// "Car0", "Car1" and so on hold this value once owned; any other number counts as locked.
constexpr int kOwned = 3;
constexpr int kCarsForAchievement = 6;

// The shown prices of the locked cars 1..5: the price, and the struck-out old price.
constexpr std::array<const char*, 6> kShownPrice = {"", "15,000", "30,000", "50,000", "100,000", "150,000"};
// Both tables are indexed by car id. Entry 0 is only a filler, since car 0 is owned from the start
// and ShowCarValues skips it.
constexpr std::array<const char*, 6> kOldPrice = {"", "25,000", "42,000", "70,000", "130,000", "210,000"};

std::string CarKey(int car) { return "Car" + std::to_string(car); }

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
  if (label) label->text = std::move(text);
}

// The two parameters are written as opposites, so the animator is not asked to open and close at
// once. An object without a door animator is passed over.
void SetDoor(engine::GameObject* obj, bool open) {
  if (IDoorAnimator* animator = FindDoorAnimator(obj)) {
    animator->SetBool("opendoor", open);
    animator->SetBool("closedoor", !open);
  }
}

// The callback cannot end the walk, so the !found test is what keeps the first match instead of
// the last.
engine::GameObject* FindHomeMenu() {
  engine::GameObject* found = nullptr;
  engine::Engine::Current().ForEachObject(
      [&](engine::GameObject& o) {
        if (!found && o.GetComponent("MainMenu")) found = &o;
      },
      false);
  return found;
}

}  // namespace

void CarSelect::Reflect(engine::TypeBuilder<CarSelect>& t) {
  ReflectGarageTools(t);
  t.Field("cars", &CarSelect::cars)
      .Field("ID", &CarSelect::ID)
      .Field("Values", &CarSelect::Values)
      .Field("Names", &CarSelect::Names)
      .Field("Buy", &CarSelect::Buy)
      .Field("Buy2ndLast", &CarSelect::Buy2ndLast)
      .Field("BuyLast", &CarSelect::BuyLast)
      .Field("Select", &CarSelect::Select)
      .Field("PrevBtn", &CarSelect::PrevBtn)
      .Field("NextBtn", &CarSelect::NextBtn)
      .Field("CarValue", &CarSelect::CarValue)
      .Field("OldCarVlaue", &CarSelect::OldCarVlaue)
      .Field("playerName", &CarSelect::playerName)
      .Field("playerName2", &CarSelect::playerName2)
      .Field("promptObj", &CarSelect::promptObj)
      .Field("carsAnimation", &CarSelect::carsAnimation)
      .Field("materialScript", &CarSelect::materialScript)
      .Field("currentcolor", &CarSelect::currentcolor)
      .Field("colorpanel", &CarSelect::colorpanel)
      .Field("gamemanagerObj", &CarSelect::gamemanagerObj)
      .Field("homeCoinText", &CarSelect::homeCoinText)
      .Field("garageCoinText", &CarSelect::garageCoinText)
      .Field("missionCoinText", &CarSelect::missionCoinText)
      .Field("cashStoreCoinText", &CarSelect::cashStoreCoinText)
      .Field("dinoModeCoinText", &CarSelect::dinoModeCoinText)
      .Field("CoinValueupgrade", &CarSelect::CoinValueupgrade)
      .Handler("NextCar", &CarSelect::NextCar)
      .Handler("PrevCar", &CarSelect::PrevCar)
      .Handler("SelectCar", &CarSelect::SelectCar)
      .Handler("BuyCar", &CarSelect::BuyCar)
      .Handler("ShowPrompt", &CarSelect::ShowPrompt)
      .Handler("HidePrompt", &CarSelect::HidePrompt)
      .Handler("ShowCarValues", &CarSelect::ShowCarValues)
      .Handler("doorAnimReset", &CarSelect::doorAnimReset)
      .Handler("upgradeCAll", &CarSelect::upgradeCAll)
      .Handler("Apply", &CarSelect::Apply)
      .Handler("Suspension", &CarSelect::Suspension)
      .Handler("Camber", &CarSelect::Camber)
      .Handler("Numberplate", &CarSelect::Numberplate)
      .Handler("BodyPaint", &CarSelect::BodyPaint)
      .Handler("BacktoCustmiseWithoutApply", &CarSelect::BacktoCustmiseWithoutApply)
      .Handler("ResetCustmisation", &CarSelect::ResetCustmisation);
}

void CarSelect::Start() {
  if (engine::GameObject* menu = FindHomeMenu()) gamemanagerObj = menu;
  if (Prefs::GetInt("FirstRun") != kOwned) {
    Prefs::SetInt("Car0", kOwned);
    Prefs::SetInt("FirstRun", kOwned);
  }
  // Written at every start, whatever FirstRun holds, so there is at least one car that
  // FinishSelect accepts.
  Prefs::SetInt("Car0", kOwned);

  // Where the scene placed each car is remembered once, so every later showing rests it at the
  // same height.
  restingHeights_.clear();
  // Must run before ShowOnly moves a car. A car placed at y 1.00 gets 0.95, and showing it again
  // sets 0.95 again instead of sinking it further. Empty entries still add 0 so that indexes stay
  // equal to car ids.
  for (const ObjRef& car : cars)
    restingHeights_.push_back(car ? car->transform().localPosition().y - kShowDrop : 0.0f);

  ID = StoredCarId(carCount(), "CarSelect");
  // With a single car both tests hold and both arrows disappear.
  if (ID == 0) SetActive(PrevBtn, false);
  if (ID == carCount() - 1) SetActive(NextBtn, false);
  ShowOnly(ID);

  SetText(homeCoinText, std::to_string(Prefs::GetInt("Tcoins")));
  ApplyPriceRule();

  // These colours are what BacktoCustmiseWithoutApply restores, so they are read before the player
  // can paint anything. A car without a body material keeps a default colour entry.
  currentcolor.resize(cars.size());
  for (int i = 0; i < carCount(); ++i)
    if (engine::Material* body = Body(i)) currentcolor[i] = body->GetColor(ChangeMaterials::kColorProperty);

  ApplyOwnershipRule();
  // All doors start closed, the shown car's too; doorAnimReset opens one only after browsing.
  for (const ObjRef& door : carsAnimation) SetDoor(door.get(), false);
  ReportAllCarsOwned();
}

// The labels are rewritten on each fixed step, so coins changed by other code appear without any
// notification.
void CarSelect::FixedUpdate() {
  const std::string coins = std::to_string(Prefs::GetInt("Tcoins"));
  for (const TextRef* label :
       {&CoinValueupgrade, &homeCoinText, &garageCoinText, &missionCoinText, &cashStoreCoinText, &dinoModeCoinText})
    SetText(*label, coins);
}

void CarSelect::NextCar() {
  if (ID >= carCount() - 1) {
    SetActive(NextBtn, false);
    return;
  }
  // The helpers below read ID, so it changes first. With six cars, a step from 4 makes ID 5, hides
  // the next arrow and stores 5.
  ++ID;
  if (PrevBtn && !PrevBtn->activeSelf()) PrevBtn->SetActive(true);
  if (ID == carCount() - 1) SetActive(NextBtn, false);
  // Stored while merely browsing, even for a locked car, because ChangeMaterials::changeCol uses
  // the stored id to decide which body to paint.
  Prefs::SetInt("CarID", ID);
  ShowOnly(ID);
  doorAnimReset();
  ApplyOwnershipRule();
  ApplyPriceRule();
}

void CarSelect::PrevCar() {
  if (ID <= 0) {
    SetActive(PrevBtn, false);
    return;
  }
  --ID;
  if (NextBtn && !NextBtn->activeSelf()) NextBtn->SetActive(true);
  if (ID <= 0) SetActive(PrevBtn, false);
  Prefs::SetInt("CarID", ID);
  ShowOnly(ID);
  doorAnimReset();
  ApplyOwnershipRule();
  ApplyPriceRule();
}

void CarSelect::doorAnimReset() {
  // An ID that matches no entry leaves every door closed.
  for (size_t i = 0; i < carsAnimation.size(); ++i) SetDoor(carsAnimation[i].get(), static_cast<int>(i) == ID);
}

void CarSelect::SelectCar() {
  if (!Orbelt::Bridge::BridgeController::IsShowAdsPlay()) {
    FinishSelect();
    return;
  }
  // The step receives the garage as its argument and captures nothing.
  AfterInterstitial<CarSelect>(*this, "selectcar", [](CarSelect& garage) { garage.FinishSelect(); });
}

void CarSelect::FinishSelect() {
  // Ownership is tested here and not in SelectCar, so the direct path and the one through the ad
  // are both covered.
  if (!Owned(ID)) return;
  Prefs::SetInt("CarID", ID);
  // A missing menu object and a handler that could not be called end in the same error. CarID is
  // already stored by then, so GotoLevelMenu can read it.
  if (!gamemanagerObj || !engine::CallHandler(*gamemanagerObj, "MainMenu", "GotoLevelMenu", {}))
    engine::Log::Error("CarSelect on '{}': no home menu (MainMenu) with GotoLevelMenu to hand car {} to",
                       gameObject().name, ID);
}

void CarSelect::BuyCar() {
  if (ID < 0 || static_cast<size_t>(ID) >= Values.size()) {
    engine::Log::Error("CarSelect on '{}': Values has no price for car {}", gameObject().name, ID);
    return;
  }
  const int price = Values[ID];
  // Coins equal to the price are enough: 15000 coins against a price of 15000 pass and leave 0.
  if (Prefs::GetInt("Tcoins") < price) {
    ShowPrompt();
    return;
  }
  Prefs::SetInt(CarKey(ID), kOwned);
  // The negative price goes through a saturating add, which stops at the int limits instead of
  // overflowing.
  Prefs::SetInt("Tcoins", engine::SaturatingAdd(Prefs::GetInt("Tcoins"), -price));
  SetActive(Select, true);
  // Only one of the three is up at a time, depending on the car, so hiding all of them saves
  // repeating that choice here.
  for (const ObjRef* button : {&Buy, &BuyLast, &Buy2ndLast}) SetActive(*button, false);
  Prefs::SetInt("OWNED_Car", engine::SaturatingAdd(Prefs::GetInt("OWNED_Car"), 1));
  SetText(homeCoinText, std::to_string(Prefs::GetInt("Tcoins")));

  SetText(CarValue, "");
  // The purchase is already stored at this point, so a missing name costs only the label.
  if (static_cast<size_t>(ID) < Names.size()) SetText(playerName2, Names[ID]);
  else ReportMissing("Names");
  SetText(playerName, "");
}

void CarSelect::ShowPrompt() { SetActive(promptObj, true); }

void CarSelect::HidePrompt() { SetActive(promptObj, false); }

// The text comes from the fixed tables, while BuyCar charges Values[ID]; a price change has to be
// made in both places.
void CarSelect::ShowCarValues() {
  if (ID < 1 || static_cast<size_t>(ID) >= kShownPrice.size()) return;
  SetText(CarValue, kShownPrice[ID]);
  SetText(OldCarVlaue, kOldPrice[ID]);
}

void CarSelect::upgradeCAll() {
  const int slot = ShownSlot();
  if (slot >= 1 && slot <= UpgradeLadder::kSlots) UpgradeBarShow(slot);
}

float CarSelect::RestingHeight(int car) const {
  return car >= 0 && static_cast<size_t>(car) < restingHeights_.size() ? restingHeights_[car] : 0.0f;
}

// Slots count from 1 and 0 means no car, so car 5 is slot 6. upgradeCAll depends on that 0 to do
// nothing.
int CarSelect::ShownSlot() { return ID >= 0 && ID < carCount() ? ID + 1 : 0; }

// This is the zero-based stored id, not the one-based slot that ShownSlot returns.
int CarSelect::LadderVehicleNumber() { return StoredCarId(carCount(), "CarSelect"); }

bool CarSelect::Owned(int car) const { return Prefs::GetInt(CarKey(car)) == kOwned; }

// Everything is switched off first, so a bad index or an empty entry leaves no car on show. Only
// the height is overwritten; x and z stay as the scene placed them.
void CarSelect::ShowOnly(int car) {
  for (const ObjRef& c : cars) SetActive(c, false);
  if (car < 0 || car >= carCount() || !cars[car]) return;
  engine::Transform& t = cars[car]->transform();
  engine::Vec3 p = t.localPosition();
  p.y = RestingHeight(car);
  t.SetLocalPosition(p);
  cars[car]->SetActive(true);
}

// Exactly one of the four flags comes out true: an owned car gives Select, locked car 4 gives
// Buy2ndLast, and locked car 2 gives Buy.
void CarSelect::ApplyOwnershipRule() {
  const bool owned = Owned(ID);
  SetActive(Select, owned);
  SetActive(BuyLast, !owned && ID == 5);
  SetActive(Buy2ndLast, !owned && ID == 4);
  SetActive(Buy, !owned && ID != 4 && ID != 5);
}

void CarSelect::ApplyPriceRule() {
  if (Owned(ID)) SetText(CarValue, "");
  else ShowCarValues();
}

// Called from Start alone, so buying the last car is reported the next time the garage starts. The
// report repeats at each start while all six are owned, and its answer is ignored.
void CarSelect::ReportAllCarsOwned() {
  for (int car = 0; car < kCarsForAchievement; ++car)
    if (!Owned(car)) return;
  IAchievements* service = GarageAchievements::service;
  if (!service || !service->IsSignedIn()) return;
  service->ReportProgress(GarageAchievements::kAllCityCars, 100.0, [](bool) {});
}

// Only the materialScript reference is checked here; ChangeMaterials::Body checks the car index
// and logs its own error.
engine::Material* CarSelect::Body(int car) {
  if (!materialScript) {
    ReportMissing("materialScript");
    return nullptr;
  }
  return materialScript->Body(car);
}

#include "game/menus/GaragePage.h"

#include "engine/core/Async.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/Achievements.h"
#include "game/menus/HomeTargets.h"
#include "game/menus/VehicleCustomization.h"
#include "game/services/AdSteps.h"
#include "game/services/LoadingMrec.h"
#include "game/services/BridgeController.h"
#include "game/shared/BackKey.h"
#include "game/shared/SceneLoader.h"

using engine::Prefs;
using Orbelt::Bridge::BridgeController;

void GaragePage::Reflect(engine::TypeBuilder<GaragePage>& t) {
  ReflectGarageTools(t);
  t.Field("LeftArrowObject", &GaragePage::LeftArrowObject)
      .Field("RightArrowObject", &GaragePage::RightArrowObject)
      .Field("busdetaillist", &GaragePage::busdetaillist)
      .Field("_AllBusList", &GaragePage::_AllBusList)
      .Field("_AllBusPriceList", &GaragePage::_AllBusPriceList)
      .Field("_nextButton", &GaragePage::_nextButton)
      .Field("coinShow", &GaragePage::coinShow)
      .Field("coinShowupgrade", &GaragePage::coinShowupgrade)
      .Field("shopCoin", &GaragePage::shopCoin)
      .Field("black", &GaragePage::black)
      .Field("_loadingScreen", &GaragePage::_loadingScreen)
      .Handler("RightArrow", &GaragePage::RightArrow)
      .Handler("LeftArrow", &GaragePage::LeftArrow)
      .Handler("ShowBus", &GaragePage::ShowBus)
      .Handler("BuyBus2", &GaragePage::BuyBus2)
      .Handler("BuyBus3", &GaragePage::BuyBus3)
      .Handler("BuyBus4", &GaragePage::BuyBus4)
      .Handler("BuyBus5", &GaragePage::BuyBus5)
      .Handler("BuyBus6", &GaragePage::BuyBus6)
      .Handler("Cross", &GaragePage::Cross)
      .Handler("nextWork", &GaragePage::nextWork)
      .Handler("LoadSceneWithMrec", &GaragePage::LoadSceneWithMrec)
      .Handler("Apply", &GaragePage::Apply)
      .Handler("Suspension", &GaragePage::Suspension)
      .Handler("Camber", &GaragePage::Camber)
      .Handler("Numberplate", &GaragePage::Numberplate)
      .Handler("BacktoGarageWithoutApply", &GaragePage::BacktoGarageWithoutApply)
      .Handler("ResetCustmisation", &GaragePage::ResetCustmisation);
}

// An index outside the list gives an empty reference instead of reading past the end, so callers
// can pass a computed index directly.
GarageTools::ObjRef GaragePage::At(const std::vector<ObjRef>& list, int index) const {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : ObjRef();
}

// Reads the stored selection, not _BusSelect; the two agree once Browse or Play has stored it.
int GaragePage::LadderVehicleNumber() { return Prefs::GetInt("SELECTED_BUS"); }

void GaragePage::Start() {
  // The page opens on vehicle 1 whatever selection is stored.
  _BusSelect = 1;
  SetActive(black, false);
  // The world position where Browse parks the vehicle being left.
  position = {-114, -993, -1544};
  bool allOwned = true;
  // Counting starts at 2 because vehicle 1 needs no purchase. One vehicle not owned makes the
  // whole result false.
  for (int n = 2; n <= kVehicles; ++n) allOwned = allOwned && Prefs::GetInt(OwnershipKey(n)) == 1;
  if (allOwned && engine::Achievements::IsSignedIn())
    engine::Achievements::ReportProgress(kAllVehiclesAchievement, 100.0, nullptr);
}

void GaragePage::Update() {
  std::string coins = std::to_string(Prefs::GetInt("Tcoins"));
  for (const TextRef* label : {&coinShow, &coinShowupgrade, &shopCoin})
    if (*label) (*label)->SetText(coins);
  for (int n = 2; n <= kVehicles; ++n) {
    if (Prefs::GetInt(OwnershipKey(n)) != 1) continue;
    // Vehicle 2 uses price entry 0, vehicle 3 entry 1, and so on.
    SetActive(At(_AllBusPriceList, n - 2), false);
    // Refreshes the next button for the selected vehicle, not for n, so repeating it in the loop
    // gives the same result.
    ActiveNextButton(_BusSelect);
  }
}

void GaragePage::Browse(int step) {
  int before = _BusSelect;
  // The number moves before the range check. ActiveBusDetails hides the arrow at either end, which
  // keeps button presses within the list.
  _BusSelect += step;
  int b = _BusSelect;
  // An index outside the lists stops the rest of the step; what was done stands.
  if (b < 1 || b > static_cast<int>(busdetaillist.size())) return;
  ActiveBusDetails(b);
  ActiveNextButton(b);
  // Stored even for a vehicle that is still locked, because LadderVehicleNumber reads this key.
  NextButtonLoadSelectedBus();
  ObjRef shown = At(_AllBusList, b - 1);
  // An empty entry stops here, so the previous vehicle stays visible.
  if (!shown) return;
  shown->SetActive(true);
  // Going right from vehicle 2, before is 2 and b is 3: entry 2 is shown, then entry 1 is parked
  // and switched off.
  if (ObjRef leaving = At(_AllBusList, before - 1)) {
    leaving->transform().SetPosition(position);
    leaving->SetActive(false);
  }
}

void GaragePage::RightArrow() { Browse(1); }
void GaragePage::LeftArrow() { Browse(-1); }

void GaragePage::ActiveBusDetails(int n) {
  // The arrow cases below use fixed numbers and not the list size, so adding a vehicle means
  // changing them too.
  for (int i = 0; i < static_cast<int>(busdetaillist.size()); ++i) SetActive(busdetaillist[i], i == n - 1);
  if (n == 1) {
    SetActive(LeftArrowObject, false);
    SetActive(RightArrowObject, true);
  } else if (n >= 2 && n <= 5) {
    SetActive(LeftArrowObject, true);
    SetActive(RightArrowObject, true);
  } else if (n == 6) {
    SetActive(RightArrowObject, false);
    SetActive(LeftArrowObject, true);
  }
}

void GaragePage::ActiveNextButton(int n) {
  if (n == 1) {
    SetActive(_nextButton, true);
    return;
  }
  if (n < 2 || n > kVehicles) return;
  // The flag is 0 for sale and 1 owned, unlike the city garage's 3. Any other value leaves the
  // price and the button as they are.
  int owned = Prefs::GetInt(OwnershipKey(n));
  if (owned == 0) {
    SetActive(At(_AllBusPriceList, n - 2), true);
    SetActive(_nextButton, false);
  } else if (owned == 1) {
    SetActive(At(_AllBusPriceList, n - 2), false);
    SetActive(_nextButton, true);
  }
}

void GaragePage::NextButtonLoadSelectedBus() { Prefs::SetInt("SELECTED_BUS", _BusSelect); }

// Changes only which model is visible; the selection and the stored vehicle stay the same.
void GaragePage::ShowBus(int n) {
  for (int i = 0; i < static_cast<int>(_AllBusList.size()); ++i) SetActive(_AllBusList[i], i == n - 1);
}

void GaragePage::BuyBus(int n) {
  // kPrices is indexed by the vehicle number itself, without the offset the lists need.
  int price = kPrices[n];
  // A vehicle already bought and a lack of coins both bring up the same panel, and nothing is
  // charged. Coins equal to the price are enough.
  if (Prefs::GetInt(OwnershipKey(n)) != 0 || Prefs::GetInt("Tcoins") < price) {
    SetActive(black, true);
    return;
  }
  Prefs::SetInt(OwnershipKey(n), 1);
  Prefs::SetInt("Tcoins", Prefs::GetInt("Tcoins") - price);
  SetActive(At(_AllBusPriceList, n - 2), false);
  SetActive(_nextButton, true);
  // CarSelect::BuyCar raises the same key, so it counts purchases from both garages.
  Prefs::SetInt("OWNED_Car", Prefs::GetInt("OWNED_Car") + 1);
}

void GaragePage::Cross() { SetActive(black, false); }

void GaragePage::Play() {
  // Stored again because Start sets _BusSelect without saving it; a player who never browses would
  // otherwise drive the vehicle from an earlier visit.
  Prefs::SetInt("SELECTED_BUS", _BusSelect);
  // The strings must match the stored mode exactly, including the spelling "Challange". Any other
  // mode starts nothing.
  std::string mode = Prefs::GetString("MODE");
  if (mode == "Free")
    LoadSceneWithMrec("freemode");
  else if (mode == "Challange")
    engine::SceneManager::LoadScene("missionScene");
}

namespace {
bool PlayStartsAMode() {
  std::string mode = Prefs::GetString("MODE");
  return mode == "Free" || mode == "Challange";
}
}  // namespace

void GaragePage::nextWork() {
  // One way out of the garage: once back has been pressed the player is going home, and a Play that
  // leaves keeps the back key from sending him there as well.
  auto* ui = engine::FindObjectOfType<GarageuiController>();
  if (leaving_ || (ui && ui->IsLeaving())) return;
  leaving_ = PlayStartsAMode();
  if (BridgeController::IsShowAdsPlay()) {
    AfterInterstitial<GaragePage>(*this, "nextwork", [](GaragePage& g) { g.Play(); });
    return;
  }
  Play();
}

void GaragePage::LoadSceneWithMrec(std::string sceneName) { StartCoroutine(LoadRoutine(std::move(sceneName))); }

engine::Routine GaragePage::LoadRoutine(std::string sceneName) {
  SetActive(_loadingScreen, true);
  Orbelt::Bridge::LoadingMrec mrec;
  mrec.Show();
  engine::AsyncOperationPtr op = engine::SceneManager::LoadSceneAsync(sceneName);
  if (!op) co_return;
  op->allowSceneActivation = false;
  float elapsed = engine::Time::deltaTime();
  co_await engine::Wait::Frame();
  mrec.Update();
  while (elapsed < 3.0f) {
    co_await engine::Wait::Frame();
    mrec.Update();
    elapsed += engine::Time::deltaTime();
  }
  while (op->progress < 0.9f) {
    co_await engine::Wait::Frame();
    mrec.Update();
  }
  mrec.Hide();
  op->allowSceneActivation = true;
}

// Closes the panel without calling ResetCustmisation, which is the difference from leaving without
// applying.
void GaragePage::Apply() {
  ShowMainControls(true);
  SetActive(custmisepanel, false);
  SetActive(ApplyButton, false);
}

void GaragePage::Suspension() {
  SelectTab(suspensionbutton, {&bodypaintbutton, &windowpaintbutton, &suspensionbutton, &camberbutton,
                               &numberplatebutton});
  SetActive(suspensionbar, true);
  SetActive(camberbar, false);
}

void GaragePage::Camber() {
  SelectTab(camberbutton, {&bodypaintbutton, &windowpaintbutton, &suspensionbutton, &camberbutton, &numberplatebutton});
  SetActive(camberbar, true);
  SetActive(suspensionbar, false);
}

void GaragePage::Numberplate() {
  SelectTab(numberplatebutton, {&bodypaintbutton, &windowpaintbutton, &suspensionbutton, &camberbutton,
                                &numberplatebutton});
  // This tab has no bar of its own, so both are hidden.
  SetActive(suspensionbar, false);
  SetActive(camberbar, false);
}

void GaragePage::BacktoGarageWithoutApply() {
  ShowMainControls(true);
  SetActive(custmisepanel, false);
  SetActive(ApplyButton, false);
  SetActive(suspensionbar, false);
  SetActive(camberbar, false);
  ResetCustmisation();
}

void GaragePage::ResetCustmisation() { VehicleCustomization::ResetForOffroadGarage(); }

void GarageuiController::Reflect(engine::TypeBuilder<GarageuiController>& t) {
  t.Field("LoadingMenuObj", &GarageuiController::LoadingMenuObj)
      .Field("ShopPanel", &GarageuiController::ShopPanel)
      .Field("garagePanel", &GarageuiController::garagePanel)
      .Handler("BacktoHome", &GarageuiController::BacktoHome)
      .Handler("OpenShop", &GarageuiController::OpenShop)
      .Handler("backtogarageFromShop", &GarageuiController::backtogarageFromShop);
}

void GarageuiController::Update() {
  if (BackKey::Pressed()) BacktoHome();
}

void GarageuiController::BacktoHome() {
  auto* page = engine::FindObjectOfType<GaragePage>();
  if (leaving_ || (page && page->IsLeaving())) return;
  leaving_ = true;
  AfterInterstitial<GarageuiController>(*this, "backtohome", [](GarageuiController& g) {
    if (g.LoadingMenuObj) g.LoadingMenuObj->SetActive(true);
    HomeTargets::isFromMountainDrive = true;
    if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadSceneHome();
  });
}

// Opening the shop switches panels at once, while the way back goes through AfterInterstitial
// first.
void GarageuiController::OpenShop() {
  if (ShopPanel) ShopPanel->SetActive(true);
  if (garagePanel) garagePanel->SetActive(false);
}

void GarageuiController::backtogarageFromShop() {
  AfterInterstitial<GarageuiController>(*this, "backtogarage", [](GarageuiController& g) {
    if (g.ShopPanel) g.ShopPanel->SetActive(false);
    if (g.garagePanel) g.garagePanel->SetActive(true);
  });
}

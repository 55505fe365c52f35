// The off-road garage of "GarageScene": browse the six off-road vehicles, buy the locked ones with
// coins, upgrade and customise the one on stage, and start the off-road mode the home menu chose
// ("MODE" "Free": the free drive, "Challange": the mission page) with it as "SELECTED_BUS". The
// second component takes the player back home and opens the shop.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/menus/GarageTools.h"

class GaragePage : public GarageTools {
 public:
  inline static int _BusSelect = 1;
  static constexpr int kVehicles = 6;
  static constexpr int kPrices[kVehicles + 1] = {0, 0, 10000, 25000, 50000, 80000, 100000};
  static constexpr const char* kAllVehiclesAchievement = "achievement_all_offroad_vehicles";

  ObjRef LeftArrowObject, RightArrowObject;
  std::vector<ObjRef> busdetaillist, _AllBusList, _AllBusPriceList;
  ObjRef _nextButton;
  TextRef coinShow, coinShowupgrade, shopCoin;
  ObjRef black, _loadingScreen;
  engine::Vec3 position;

  static void Reflect(engine::TypeBuilder<GaragePage>& t);
  void Start() override;
  void Update() override;

  void RightArrow();
  void LeftArrow();
  void ActiveBusDetails(int Bus_no);
  void ActiveNextButton(int _busNO);
  void NextButtonLoadSelectedBus();
  void ShowBus(int _busNO);
  void BuyBus(int n);
  void BuyBus2() { BuyBus(2); }
  void BuyBus3() { BuyBus(3); }
  void BuyBus4() { BuyBus(4); }
  void BuyBus5() { BuyBus(5); }
  void BuyBus6() { BuyBus(6); }
  void Cross();
  void nextWork();
  void LoadSceneWithMrec(std::string sceneName);
  // Play has been pressed in a mode it starts: the garage is on its way out (through the interstitial
  // and, for the free drive, the loading screen), so the back key no longer takes the player home.
  bool IsLeaving() const { return leaving_; }

  void Apply();
  void Suspension();
  void Camber();
  void Numberplate();
  void BacktoGarageWithoutApply();
  void ResetCustmisation();

  static std::string OwnershipKey(int n) { return "BUY_BUS_" + std::to_string(n); }

 protected:
  int ShownSlot() override { return _BusSelect >= 1 && _BusSelect <= kVehicles ? _BusSelect : 0; }
  int LadderVehicleNumber() override;

 private:
  void Browse(int step);
  void Play();
  engine::Routine LoadRoutine(std::string sceneName);
  ObjRef At(const std::vector<ObjRef>& list, int index) const;

  bool leaving_ = false;
};

class GarageuiController : public engine::Component {
 public:
  engine::Ref<engine::GameObject> LoadingMenuObj, ShopPanel, garagePanel;

  static void Reflect(engine::TypeBuilder<GarageuiController>& t);
  void Update() override;
  // Back to the home menu, unless the garage is already leaving: Play was pressed, or back was.
  void BacktoHome();
  void OpenShop();
  void backtogarageFromShop();
  bool IsLeaving() const { return leaving_; }

 private:
  bool leaving_ = false;
};

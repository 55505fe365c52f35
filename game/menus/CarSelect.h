// The city car garage panel of the home scene: the player browses the six city cars, buys the
// locked ones with coins, paints, upgrades and customises the shown car, and confirms one for the
// play scenes ("CarID", 0..5), which hands over to the home menu's GotoLevelMenu. It also keeps
// the home scene's coin labels up to date.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/menus/GarageTools.h"

class ChangeMaterials;
namespace engine {
class Material;
}

class CarSelect : public GarageTools {
 public:
  std::vector<ObjRef> cars;  // the display cars, by car id
  int ID = 0;                // the car on show; "CarID" when the garage starts
  std::vector<int> Values;   // purchase prices, by car id
  std::vector<std::string> Names;
  ObjRef Buy, Buy2ndLast, BuyLast;  // BuyLast for car 5, Buy2ndLast for car 4, Buy for the others
  ObjRef Select;
  ObjRef PrevBtn, NextBtn;
  TextRef CarValue, OldCarVlaue;
  TextRef playerName, playerName2;
  ObjRef promptObj;                    // shown when the coins do not cover a price
  std::vector<ObjRef> carsAnimation;   // the objects of the cars' door animators, by car id
  engine::Ref<ChangeMaterials> materialScript;
  std::vector<engine::Color> currentcolor;  // the applied paint, by car id (memory only)
  ObjRef colorpanel;
  ObjRef gamemanagerObj;  // the home menu's object, found when the garage starts
  TextRef homeCoinText, garageCoinText, missionCoinText, cashStoreCoinText, dinoModeCoinText;
  TextRef CoinValueupgrade;

  static void Reflect(engine::TypeBuilder<CarSelect>& t);

  void Start() override;
  void FixedUpdate() override;

  void NextCar();
  void PrevCar();
  void SelectCar();
  void BuyCar();
  void ShowPrompt();
  void HidePrompt();
  // The shown prices of car ID while it is locked.
  void ShowCarValues();
  // Opens the shown car's door and closes the others'.
  void doorAnimReset();
  // The shown car's show routine, without opening the upgrade panel.
  void upgradeCAll();

  // Customisation panel.
  void Apply();
  void Suspension();
  void Camber();
  void Numberplate();
  void BodyPaint();
  void BacktoCustmiseWithoutApply();
  void ResetCustmisation();

  // The height, in the car's parent, at which each display car is shown.
  float RestingHeight(int car) const;
  // Showing a car settles it this far below where the scene placed it, once.
  static constexpr float kShowDrop = 0.05f;

 protected:
  int ShownSlot() override;
  int LadderVehicleNumber() override;

 private:
  int carCount() const { return static_cast<int>(cars.size()); }
  bool Owned(int car) const;
  void ShowOnly(int car);
  void ApplyOwnershipRule();
  void ApplyPriceRule();
  void FinishSelect();
  void ReportAllCarsOwned();
  engine::Material* Body(int car);

  std::vector<float> restingHeights_;
};

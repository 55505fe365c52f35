// The city controller's health rules: the damage entry with its gates, the in-level interstitial
// after a hard braking hit, the crash dialog with revive, retry and home, and the crash panel,
// continue and result of the city free drive.
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/Math.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/city/FinishLine.h"
#include "game/city/LevelManager.h"
#include "game/city/SceneSwitches.h"
#include "game/city/VehicleController.h"
#include "game/services/AdSteps.h"

using driving::SetText;
using driving::Show;
using engine::Log;
using Orbelt::Bridge::BridgeController;

namespace {

constexpr float kMinDamageSpeed = 40.f;
constexpr float kNoDamageSeconds = 3.f;
// A drop of 30 km/h within half a second counts as hard braking.
constexpr float kHardBrakeRate = 60.f;
constexpr int kCoinsPerKm = 80;

void SetFill(const engine::Ref<engine::Image>& bar, float fill) {
  if (engine::Image* img = bar.get()) img->SetFillAmount(fill);
}

// The odometer as the result panel shows it: two decimals, ties to even, no trailing zeros.
std::string KmText(float km) {
  const double rounded = std::nearbyint(static_cast<double>(km) * 100.0) / 100.0;
  return fmt::format("{}km", rounded);
}

int FreeDriveCoins(float km) { return engine::SaturatingInt(km * static_cast<float>(kCoinsPerKm)); }

}  // namespace

float LevelManager::HealthFill() const {
  const engine::Image* bar = HeathBar.get();
  return bar ? bar->fillAmount : 1.f;
}

engine::Rigidbody* LevelManager::PlayerBody() const {
  const VehicleController* car = PlayerSrObj.get();
  return car ? car->GetComponent<engine::Rigidbody>() : nullptr;
}

void LevelManager::SetPlayerFrozen(bool frozen) {
  if (engine::Rigidbody* body = PlayerBody()) body->isKinematic = frozen;
}

// ---- Damage ----

void LevelManager::DecreaseHealth(float amount) {
  if (isLevelComplete || isLevelFailed || PlayerSpeed() < kMinDamageSpeed || !canTakeDamaged) return;
  SetFill(HeathBar, HealthFill() - amount);
  StartCoroutine(NoDamageWindow());
  StartCoroutine(DamageInterstitialCheck());
}

engine::Routine LevelManager::NoDamageWindow() {
  canTakeDamaged = false;
  co_await engine::Wait::Seconds(kNoDamageSeconds);
  canTakeDamaged = true;
}

engine::Routine LevelManager::DamageInterstitialCheck() {
  const float before = PlayerSpeed();
  co_await engine::Wait::Seconds(0.5f);
  const float now = PlayerSpeed();
  if ((before - now) * 1000.f / 500.f < kHardBrakeRate) co_return;
  if (isLevelComplete || isLevelFailed) co_return;
  if (timeShowInterCountDown <= BridgeController::TimeShowInterIngame()) co_return;
  engine::Time::SetTimeScale(0);
  ShowInterstitialThen("takedamage", [](LevelManager& lm) {
    engine::Time::SetTimeScale(1);
    lm.timeShowInterCountDown = 0;
  });
}

// ---- Crash dialog ----

void LevelManager::OpenCrashDialog() {
  updateManage = true;
  Show(MinimapObj, false);
  toHideControllMenu();
  Show(CrashDialog, true);
  SetPlayerFrozen(true);
  canTakeDamaged = false;
  canCountTime = false;
}

void LevelManager::OnClickButtonRevive() {
  AfterRewarded<LevelManager>(*this, "revive_dialogcrash", [](LevelManager& lm) {
    lm.canCountTime = true;
    lm.updateManage = false;
    SetFill(lm.HeathBar, 1);
    if (engine::Transform* car = lm.playerCar.get()) car->SetPosition(car->position() + engine::Vec3{0, 0, -1});
    Show(lm.MinimapObj, true);
    lm.ResumeCrashedMenu();
    lm.isLevelFailed = lm.isPauseMenu = lm.isLevelComplete = false;
    Show(lm.CrashDialog, false);
    lm.StartCoroutine(lm.NoDamageWindow());
  });
}

void LevelManager::OnClickButtonRetry() {
  ShowInterstitialThen("retrybutton_dialogcrash", [](LevelManager& lm) { lm.RetryLev(); });
}

void LevelManager::OnClickButtonHome() {
  ShowInterstitialThen("homebutton_dialogcrash", [](LevelManager& lm) { lm.BacktoHome(); });
}

void LevelManager::ResumeCrashedMenu() {
  if (FinishLine* finish = gameFinishedObj.get()) finish->ResumeMenu();
  else Log::Error("LevelManager: the scene has no FinishLine to resume");
}

// ---- City free drive ----

void LevelManager::OpenFreeDriveCrashPanel() {
  updateManage = true;
  Show(MinimapObj, false);
  toHideControllMenu();
  Show(FreeFailwithContinue, true);
  SetPlayerFrozen(true);
}

void LevelManager::ContinueFreeMode() {
  updateManage = false;
  SetFill(HeathBar, 1);
  Show(MinimapObj, true);
  ResumeCrashedMenu();
  isLevelFailed = isPauseMenu = isLevelComplete = false;
  Show(FreeFail2, false);
  Show(FreeFailwithContinue, false);
}

void LevelManager::DoNotContinueFreeMode() {
  Show(FreeFail2, true);
  const float km = PlayerSrObj ? PlayerSrObj->distanceTravelled : 0.f;
  SetText(DistanceValue, KmText(km));
  rewardPoint = FreeDriveCoins(km);
  SetText(CashValue, std::to_string(rewardPoint));
}

void LevelManager::DoubleRewardFree() {
  Show(doublerdfreemodeBtn, false);
  const float km = PlayerSrObj ? PlayerSrObj->distanceTravelled : 0.f;
  SetText(DistanceValue, KmText(km));
  rewardPoint = 2 * FreeDriveCoins(km);
  SetText(CashValue, std::to_string(rewardPoint));
}

void LevelManager::PayRewardPoint() {
  // Paid once: a second exit (retry then home, or another tap while the loader runs) finds 0.
  if (rewardPoint == 0) return;
  engine::Prefs::SetInt("Tcoins", engine::SaturatingAdd(engine::Prefs::GetInt("Tcoins"), rewardPoint));
  rewardPoint = 0;
}

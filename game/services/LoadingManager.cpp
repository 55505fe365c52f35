/*
 * Drives the start-up panel with two coroutines that LoadScene starts: one steps through the tips,
 * the other loads the scene and moves the bar. The load then polls singletons and flags that other
 * components set, so it can't end before they are there. Scene activation stays off until those
 * waits, the optional ad and the last bar steps are over. The bar, the fill image and the label
 * are written together, and any of them may be missing.
 */
#include "game/services/LoadingManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Statics.h"
#include "engine/device/Device.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/services/AttributionManager.h"
#include "game/services/BridgeController.h"
#include "game/services/ConnectInternetManager.h"
#include "game/services/MediationManager.h"
#include "game/services/MobileAdsController.h"
#include "game/services/RemoteConfig.h"

using Orbelt::Bridge::BridgeController;

namespace {
constexpr int kHomeBuildIndex = 1;
constexpr int kNeverSleep = -1;
constexpr float kStep = 0.01f;
}  // namespace

void LoadingManager::Reflect(engine::TypeBuilder<LoadingManager>& t) {
  t.Field("LoadingMenuObj", &LoadingManager::LoadingMenuObj)
      .Field("txtLoading", &LoadingManager::txtLoading)
      .Field("txtProgress", &LoadingManager::txtProgress)
      .Field("progress", &LoadingManager::progress)
      .Field("progessValue", &LoadingManager::progessValue)
      .Field("randomtxtvales", &LoadingManager::randomtxtvales)
      .Handler("LoadScene", &LoadingManager::LoadScene);
}

void LoadingManager::Awake() {
  // Each engine (each test) starts without an instance.
  static const bool resetRegistered = (engine::RunStatics::Register([] { instance.Reset(); }), true);
  (void)resetRegistered;
  if (instance && instance.get() != this) {
    engine::Destroy(this);
    return;
  }
  instance = this;
}

void LoadingManager::Start() {
  // A duplicate that Awake rejected must not touch the panel or the global screen settings.
  if (instance.get() != this) return;
  engine::Screen::SetSleepTimeout(kNeverSleep);
  engine::Application::SetTargetFrameRate(60);
  if (txtProgress) txtProgress->text = "0%";
  if (progress) progress->SetValueWithoutNotify(0);
  if (progessValue) progessValue->SetFillAmount(0);
  if (LoadingMenuObj) LoadingMenuObj->SetActive(true);
}

void LoadingManager::LoadScene() {
  if (instance.get() != this) return;
  // The handle is empty before the first call and stays set after a load ends, so both tests are
  // needed; a finished load can be started again.
  if (loading_ && engine::Engine::Current().IsRoutineRunning(loading_)) return;
  index = 0;
  if (txtLoading) StartCoroutine(TextLoading());
  loading_ = StartCoroutine(LoadAsyncGame(kHomeBuildIndex));
  engine::Log::Error("=====Attribution SDK start=====");
  BridgeController* facade = BridgeController::instance.get();
  // The three SDK starts don't depend on each other: a missing component is logged and the rest
  // still run.
  if (AttributionManager* attribution = AttributionManager::instance.get()) attribution->InitSDK();
  else engine::Log::Error("LoadingManager: no AttributionManager; the attribution SDK is not started");
  if (facade && facade->DirectAds) facade->DirectAds->InitializeAds();
  else engine::Log::Error("LoadingManager: the facade has no DirectAds; the mobile ads SDK is not started");
  if (facade && facade->AdsManager) facade->AdsManager->InitializedMediation();
  else engine::Log::Error("LoadingManager: the facade has no AdsManager; the mediation SDK is not started");
}

engine::Routine LoadingManager::TextLoading() {
  co_await engine::Wait::Seconds(1.0f);
  while (true) {
    // Tested before the clamp below, which would turn an empty list into index -1.
    if (randomtxtvales.empty()) co_return;
    // The index moves before the text is set: with three tips the line shows entry 1, then entry
    // 2, and stays on 2.
    index += 1;
    if (index >= static_cast<int>(randomtxtvales.size())) index = static_cast<int>(randomtxtvales.size()) - 1;
    if (txtLoading) txtLoading->text = randomtxtvales[static_cast<size_t>(index)];
    co_await engine::Wait::Seconds(1.0f);
  }
}

engine::Routine LoadingManager::LoadAsyncGame(int scene) {
  engine::AsyncOperationPtr op = engine::SceneManager::LoadSceneAsync(scene);
  // A scene that cannot be read ends the operation at once (the scene manager says why); the
  // panel stays up rather than showing an empty screen.
  if (op->isDone) co_return;
  op->allowSceneActivation = false;

  // The first stretch of the bar is timed, not measured: 101 steps of at least 0.01 s up to a
  // random target. With a target of 0.4, step 50 shows 20%.
  float target = engine::Random::Range(0.08f, 0.58f);
  for (int i = 0; i <= 100; ++i) {
    ShowProgress(target * std::min(i * 0.01f, 1.0f));
    co_await engine::Wait::Seconds(kStep);
  }
  // Shows the real progress at least once, even when the load is already past 0.9, which counts as
  // loaded while activation is held.
  do {
    ShowProgress(op->progress);
    co_await engine::Wait::Frame();
  } while (op->progress < 0.9f);
  if (progress) progress->SetValueWithoutNotify(0.99f);
  if (progessValue) progessValue->SetFillAmount(0.99f);
  if (txtProgress) txtProgress->text = "99%";

  // These waits have no time limit: the panel stays at 99% until both instances exist and
  // isCheckAppServices is set.
  co_await engine::Wait::Until([] { return static_cast<bool>(Quorvyn::ConnectInternetManager::instance); });
  co_await engine::Wait::Until([] { return static_cast<bool>(RemoteConfig::instance); });
  co_await engine::Wait::Until([] {
    BridgeController* facade = BridgeController::instance.get();
    return facade && facade->isCheckAppServices;
  });

  bool isOnline = Quorvyn::ConnectInternetManager::instance && Quorvyn::ConnectInternetManager::instance->isOnline;
  engine::Log::Info("isOnline: {}", isOnline ? "True" : "False");

  if (BridgeController::CanShowAds() && isOnline && BridgeController::CanShowAOA()) {
    int amountOpen = engine::Prefs::GetInt("Amount_Open", 0);
    engine::Log::Error("Amount_Open : {}    {}", amountOpen, BridgeController::CountShowAOA());
    // With a threshold of 2, a stored count of 0 or 1 skips the ad.
    if (amountOpen >= BridgeController::CountShowAOA()) {
      bool shown = false;
      // Gives the ad at least 6 seconds (600 waits of 0.01 s) to become showable, then goes on
      // without it. The facade is looked up on each try because it may change between waits.
      for (int tries = 0; tries < 600; ++tries) {
        BridgeController* facade = BridgeController::instance.get();
        if (facade && facade->CheckStatusShowInter()) {
          facade->ShowInterstitialAOA("inter_splash", nullptr, nullptr, true);
          shown = true;
          break;
        }
        co_await engine::Wait::Seconds(kStep);
      }
      if (!shown) engine::Log::Info("TIME OUT!");
    }
  }

  // A short hold: the value only goes from 0.99 to 0.9909, so the label stays at 99%.
  for (int i = 0; i <= 9; ++i) {
    ShowProgress(0.99f + 0.01f * (i * 0.01f));
    co_await engine::Wait::Seconds(kStep);
  }

  engine::Log::Info("Active!");
  // Nothing is awaited from here on, so the panel, the success flag and the banner are dealt with
  // before this routine gives up control.
  op->allowSceneActivation = true;
  if (LoadingMenuObj) LoadingMenuObj->SetActive(false);
  BridgeController* facade = BridgeController::instance.get();
  if (facade) facade->isLoadGameSuccess = true;
  if (facade && BridgeController::CanShowAds()) facade->ShowBanner();
}

void LoadingManager::ShowProgress(float value) {
  if (progress) progress->SetValueWithoutNotify(value);
  if (progessValue) progessValue->SetFillAmount(value);
  // Adding 0.5 and taking the floor rounds halves up: 0.125 gives "13%", where the format alone
  // would round 12.5 to the even 12.
  if (txtProgress) txtProgress->text = fmt::format("{:.0f}%", std::floor(value * 100.0f + 0.5f));
}

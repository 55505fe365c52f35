// The city controller's result panel, double reward, final fail and exits (next, retry, home).
#include <stdexcept>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/city/FinishLine.h"
#include "game/city/LevelManager.h"
#include "game/city/SceneSwitches.h"
#include "game/city/VehicleController.h"
#include "game/services/NativeAds.h"
#include "game/shared/SceneLoader.h"

using driving::BackSound;
using driving::Show;
using driving::Shown;
using engine::Log;
using engine::Prefs;

namespace {

constexpr int kParkingReward = 1500;

// An entry the result panel needs; a missing one ends the panel's set-up as a failure.
template <typename T>
T& Need(const std::vector<engine::Ref<T>>& list, int index, const char* listName) {
  if (index < 0 || index >= static_cast<int>(list.size()) || !list[static_cast<size_t>(index)])
    throw std::runtime_error(std::string(listName) + " has no entry " + std::to_string(index));
  return *list[static_cast<size_t>(index)];
}

void LoadActiveSceneAgain() {
  engine::Scene* scene = engine::SceneManager::GetActiveScene();
  SceneLoader* loader = SceneLoader::Instance();
  if (scene && loader) loader->LoadScene(scene->name);
}

}  // namespace

int LevelManager::LevelReward(int stars) const {
  switch (playmode) {
    case PlayMode::Arrivial: return stars * 500 + Prefs::GetInt("ArrivalLevelNum") * 100;
    case PlayMode::Checkpoint: return stars * 500 + Prefs::GetInt("CkPointLevelNum") * 100;
    case PlayMode::Parking: return kParkingReward;
    default: return 0;
  }
}

void LevelManager::LevelCompleteMenu() {
  try {
    if (engine::GameObject* dispatcher = rewardedAdsObj.get()) dispatcher->SendMessage("ShowDefaultAd");
    const FinishLine* finish = finishlineObj.get();
    if (!finish) throw std::runtime_error("the scene has no FinishLine");
    const int stars = finish->StarCounter;
    for (int k = 0; k < stars; ++k) Need(AllStars, k, "AllStars").SetActive(true);
    if (stars >= 1) {
      const int caption = stars == 1 ? 0 : stars - 1;
      const int badge = stars == 1 ? 1 : stars - 1;
      Need(jobdoneTXTObj, caption, "jobdoneTXTObj").gameObject().SetActive(true);
      Need(Jobsdone, badge, "Jobsdone").SetActive(true);
    }
    Need(finishTXT, 0, "finishTXT").SetText(FinishLine::TimeText(finish->YourTimeMin, finish->YourTimeSec));
    Need(finishTXT, 1, "finishTXT").SetText(FinishLine::TimeText(finish->bestMin, finish->bestSec));
    const int reward = LevelReward(stars);
    Need(finishTXT, 2, "finishTXT").SetText(std::to_string(reward));
    Need(finishTXT, 3, "finishTXT").SetText(std::to_string(Bonusvalue));
    Need(finishTXT, 4, "finishTXT").SetText(std::to_string(reward + Bonusvalue));
    Prefs::SetInt("Tcoins", engine::SaturatingAdd(engine::SaturatingAdd(Prefs::GetInt("Tcoins"), reward), Bonusvalue));
    Log::Info("Level Completed Call");
  } catch (const std::exception& e) {
    Log::Error("Exception occured");
    Log::Info("LevelManager: result panel: {}", e.what());
  }
}

void LevelManager::DoubleRewardShow() {
  Show(dbrewardBtn, false);
  auto text = [this](int entry, const std::string& value) {
    if (entry < static_cast<int>(finishTXT.size()) && finishTXT[static_cast<size_t>(entry)])
      finishTXT[static_cast<size_t>(entry)]->SetText(value);
  };
  switch (playmode) {
    case PlayMode::Parking:
      text(2, std::to_string(kParkingReward) + " X 2");
      text(3, std::to_string(Bonusvalue) + " X 2");
      text(4, std::to_string(kParkingReward + Bonusvalue) + " X 2");
      Prefs::SetInt("Tcoins", engine::SaturatingAdd(engine::SaturatingAdd(Prefs::GetInt("Tcoins"), kParkingReward), Bonusvalue));
      break;
    case PlayMode::Arrivial:
    case PlayMode::Checkpoint: {
      const FinishLine* finish = finishlineObj.get();
      const int reward = LevelReward(finish ? finish->StarCounter : 0);
      text(2, std::to_string(reward) + " X 2");
      text(3, std::to_string(Bonusvalue) + " X 2");
      // Two more times the reward on top of the one already paid.
      doubleV = 2 * (reward + Bonusvalue);
      text(4, std::to_string(doubleV));
      Prefs::SetInt("Tcoins", engine::SaturatingAdd(Prefs::GetInt("Tcoins"), doubleV));
      break;
    }
    default:
      break;
  }
}

void LevelManager::DonotContinue() {
  Show(levFailedObj2, true);
  if (auto* natives = Orbelt::Native::NativeAdsManager::instance.get()) natives->ShowNativeAdGameOver(true);
  StartCoroutine(ShowFailButtonsLater());
}

engine::Routine LevelManager::ShowFailButtonsLater() {
  // Real time: the level may stand at time scale 0 here.
  co_await engine::Wait::Realtime(1);
  ShowInterstitialThen("placement", [](LevelManager& lm) { Show(lm.buttonsLevFailed, true); });
}

void LevelManager::NextLev() {
  switch (playmode) {
    case PlayMode::Parking: Prefs::SetInt("ParkingLevelID", engine::Random::Range(0, 10)); break;
    case PlayMode::Arrivial:
    case PlayMode::Checkpoint: {
      const std::string key = LevelIdKey();
      const int id = Prefs::GetInt(key);
      if (id <= 8) Prefs::SetInt(key, id + 1);
      break;
    }
    default: break;
  }
  engine::Time::SetTimeScale(1);
  Show(levcomptObj, false);
  BackSound();
  ShowLoadingPanel();
  LoadActiveSceneAgain();
}

void LevelManager::RetryLev() {
  ShowInterstitialThen("retrylevel", [](LevelManager& lm) {
    engine::Time::SetTimeScale(1);
    Show(lm.levcomptObj, false);
    lm.PayRewardPoint();
    BackSound();
    Prefs::SetInt("ParkingLevelID", engine::Random::Range(0, 10));
    lm.ShowLoadingPanel();
    LoadActiveSceneAgain();
  });
}

void LevelManager::AddPlayStatistics() {
  auto add = [this] {
    const float km = PlayerSrObj ? PlayerSrObj->distanceTravelled : 0.f;
    Prefs::SetInt("TravelledDistance", engine::SaturatingAdd(Prefs::GetInt("TravelledDistance"), engine::SaturatingInt(km)));
    Prefs::SetFloat("TimeSpend", Prefs::GetFloat("TimeSpend") + (engine::Time::time() - startTime));
  };
  if (Shown(levcomptObj)) add();
  if (Shown(levFailedObj2)) add();
}

void LevelManager::ShowLoadingPanel() { Show(loadingObj, true); }

void LevelManager::BacktoHome() {
  ShowInterstitialThen("backtohome", [](LevelManager& lm) {
    engine::Time::SetTimeScale(1);
    BackSound();
    lm.AddPlayStatistics();
    lm.ShowLoadingPanel();
    if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadSceneHome();
    lm.PayRewardPoint();
  });
}

void LevelManager::LevComptBacktoHome() {
  ShowInterstitialThen("win_backtohome", [](LevelManager& lm) {
    engine::Time::SetTimeScale(1);
    BackSound();
    lm.AddPlayStatistics();
    lm.ShowLoadingPanel();
    if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadSceneHome();
  });
}

// What the home menu calls on components of other subsystems that it cannot name: the dinosaur
// level page, the tutorial controller and the native-ad manager implement these interfaces; the
// off-road garage raises the flag below when it sends the player home. A target that does not
// exist is simply not called.
#pragma once
#include <functional>

#include "engine/core/Engine.h"

// The dinosaur level page of the home scene; found among the components of the menu's
// `DinoModeSelectLevelObj`, so it is reached even while its object is switched off.
class ILevelDinoPage {
 public:
  virtual ~ILevelDinoPage() = default;
  virtual void DisplayLevelDino(bool enable) = 0;
};

// The tutorial controller: the home menu registers the tutorial's last step and runs it.
class ITutorialSteps {
 public:
  virtual ~ITutorialSteps() = default;
  // An empty action is ignored and the old one stays.
  virtual void SetDinoModeAction(std::function<void()> action) = 0;
  virtual void ChangeStepTutorial() = 0;
};

// The native ads of the home panel and of the settings panel.
class IHomeNativeAds {
 public:
  virtual ~IHomeNativeAds() = default;
  virtual void ShowNativeAdHome(bool enable) = 0;
  virtual void ShowNativeAdSetting(bool enable) = 0;
};

struct HomeTargets {
  // Raised by the off-road garage when it returns to the home scene; read and cleared there.
  inline static bool isFromMountainDrive = false;

  // How the home menu finds the tutorial controller and the native-ad manager. Left empty, it takes
  // the first component of the loaded scenes (kept objects and switched-off ones included) that
  // implements the interface; a component created on demand installs its own look-up here.
  inline static std::function<ITutorialSteps*()> tutorial;
  inline static std::function<IHomeNativeAds*()> nativeAds;

  static ITutorialSteps* Tutorial() { return tutorial ? tutorial() : engine::FindObjectOfType<ITutorialSteps>(true); }
  // Without a look-up or a component of its own, the scene's `NativeAdsManager` answers (when there is one).
  static IHomeNativeAds* NativeAds() {
    if (nativeAds) return nativeAds();
    if (IHomeNativeAds* own = engine::FindObjectOfType<IHomeNativeAds>(true)) return own;
    return SceneNativeAds();
  }
  static IHomeNativeAds* SceneNativeAds();
};

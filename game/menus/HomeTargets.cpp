#include "game/menus/HomeTargets.h"

#include "game/services/NativeAds.h"

namespace {
// Hands the home menu's calls to the native-ad manager of the running scene.
class ManagerNativeAds : public IHomeNativeAds {
 public:
  void ShowNativeAdHome(bool enable) override {
    if (auto* m = Orbelt::Native::NativeAdsManager::instance.get()) m->ShowNativeAdHome(enable);
  }
  void ShowNativeAdSetting(bool enable) override {
    if (auto* m = Orbelt::Native::NativeAdsManager::instance.get()) m->ShowNativeAdSetting(enable);
  }
};
}  // namespace

IHomeNativeAds* HomeTargets::SceneNativeAds() {
  static ManagerNativeAds adapter;
  return Orbelt::Native::NativeAdsManager::instance ? &adapter : nullptr;
}

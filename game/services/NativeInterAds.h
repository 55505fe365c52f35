// The native overlay the facade puts up after interstitials, and that its close control takes
// down again. No native ad is loaded without an SDK, so the overlay never appears; what was
// asked for is kept in displayRequests.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace Orbelt::Native {

class NativeInterAds : public engine::Component {
 public:
  // The first instance; the facade asks it for the overlay in every scene.
  static engine::Ref<NativeInterAds> instance;

  float maxWidth = 200, maxHeght = 200;
  bool nativeAdLoaded = false;
  bool isShowNativeAds = false;
  int retryAttemptNative = 0;
  std::vector<bool> displayRequests;

  static void Reflect(engine::TypeBuilder<NativeInterAds>& t);
  void Awake() override;

  // true: the overlay is wanted; false: closed by the player (the facade's overlay interval
  // counts from then).
  virtual void DisplayNativeAds(bool enable);
};

}  // namespace Orbelt::Native

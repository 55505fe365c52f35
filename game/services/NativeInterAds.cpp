/*
 * Records each request to show or hide native ads, keeping the first component to wake as the
 * shared instance and telling the facade when the ads were switched off.
 */
#include "game/services/NativeInterAds.h"

#include "engine/core/Reflect.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "game/services/BridgeController.h"

namespace Orbelt::Native {

engine::Ref<NativeInterAds> NativeInterAds::instance;
static const bool kResetInstance = (engine::RunStatics::Register([] { NativeInterAds::instance.Reset(); }), true);

void NativeInterAds::Reflect(engine::TypeBuilder<NativeInterAds>& t) {
  t.Field("maxWidth", &NativeInterAds::maxWidth)
      .Field("maxHeght", &NativeInterAds::maxHeght)
      .Handler("DisplayNativeAds", &NativeInterAds::DisplayNativeAds);
}

void NativeInterAds::Awake() {
  if (!instance) instance = this;
}

void NativeInterAds::DisplayNativeAds(bool enable) {
  displayRequests.push_back(enable);
  isShowNativeAds = enable;
  // Only switching off stamps the time, so the value marks when the ads went away; without a
  // facade the stamp is skipped.
  if (!enable)
    if (Bridge::BridgeController* facade = Bridge::BridgeController::instance.get())
      facade->lastTimeShowNativeOverlay = engine::Time::time();
}

}  // namespace Orbelt::Native

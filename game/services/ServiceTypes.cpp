/*
 * Gathers the service component classes from several namespaces and registers each under a plain
 * string, so that data can refer to a component by name without knowing its C++ type. The includes
 * bring in the classes that the single function below passes to the engine as template arguments.
 */
#include "game/services/ServiceTypes.h"

#include "engine/core/Reflect.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/BridgeController.h"
#include "game/services/CommunityController.h"
#include "game/services/ConnectInternetManager.h"
#include "game/services/FPSDisplay.h"
#include "game/services/InAppReviewManager.h"
#include "game/services/LoadingManager.h"
#include "game/services/MediationManager.h"
#include "game/services/MobileAdsController.h"
#include "game/services/MyTime.h"
#include "game/services/CrossPromotionController.h"
#include "game/services/CrossPromotionManager.h"
#include "game/services/NativeAds.h"
#include "game/services/NativeOverlayAds.h"
#include "game/services/RemoteConfig.h"
#include "game/services/CMP.h"
#include "game/services/AttributionManager.h"
#include "game/services/SocialShareController.h"
#include "game/services/ToastUtils.h"

// A new component needs its header included above and a line here. The strings carry no namespace,
// so each must stay distinct even when the classes live in different namespaces. They are also
// separate from the C++ names: renaming a class leaves its string alone, while changing a string
// breaks the scene files that still use the old one.
void RegisterServiceComponents() {
  engine::RegisterComponent<Orbelt::Bridge::BridgeController>("BridgeController");
  engine::RegisterComponent<AnalyticsManager>("AnalyticsManager");
  engine::RegisterComponent<MediationManager>("MediationManager");
  engine::RegisterComponent<NuskMobileAds::MobileAdsController>("MobileAdsController");
  engine::RegisterComponent<NuskMobileAds::CommunityController>("CommunityController");
  engine::RegisterComponent<NuskMobileAds::InAppReviewManager>("InAppReviewManager");
  engine::RegisterComponent<NuskMobileAds::SocialShareController>("SocialShareController");
  engine::RegisterComponent<ToastUtils>("ToastUtils");
  // This class comes in through NativeAds.h; NativeInterAds.h only forwards to that header.
  engine::RegisterComponent<Orbelt::Native::NativeInterAds>("NativeInterAds");
  engine::RegisterComponent<Orbelt::Native::NativeAds>("NativeAds");
  engine::RegisterComponent<Orbelt::Native::NativeAdsManager>("NativeAdsManager");
  engine::RegisterComponent<Orbelt::Native::NativeDontDestroy>("NativeDontDestroy");
  engine::RegisterComponent<Orbelt::Native::NativeOverlayAds>("NativeOverlayAds");
  engine::RegisterComponent<Orbelt::Native::CheckSizeCanvas>("CheckSizeCanvas");
  engine::RegisterComponent<Orbelt::Native::TestClick>("TestClick");
  engine::RegisterComponent<RemoteConfig>("RemoteConfig");
  engine::RegisterComponent<Tiltil::CMP>("CMP");
  engine::RegisterComponent<AttributionManager>("AttributionManager");
  engine::RegisterComponent<FPSDisplay>("FPSDisplay");
  engine::RegisterComponent<Quorvyn::ConnectInternetManager>("ConnectInternetManager");
  engine::RegisterComponent<LoadingManager>("LoadingManager");
  engine::RegisterComponent<MyTime>("MyTime");
  engine::RegisterComponent<Orbelt::CrossPromotion::CrossPromotionManager>("CrossPromotionManager");
  engine::RegisterComponent<Orbelt::CrossPromotion::CrossPromotionController>("CrossPromotionController");
}

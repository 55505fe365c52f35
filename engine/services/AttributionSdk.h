// Stand-in for the attribution SDK: pre-initialisation and initialisation with an app key and a
// configuration, its init-completed and attribution callbacks (on a later frame, on the main
// thread), and the ad-impression records that go to the event log.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct AttributionConfig {
  bool logEnabled = false, debugMode = false, gdprArea = false, adPersonalization = false, adUserData = false,
       report2G = false, coppa = false, kidsApp = false, delayedDeepLink = false;
  int trackingAuthorizationWaitingInterval = 0;
  std::string socialAppId;
  std::function<void(int /*errorCode*/, const std::string& /*attribution*/)> onAttribution;
  std::function<void(int /*code*/)> onInitCompleted;
};

struct AdImpressionRecord {
  std::string adPlatform, mediationPlatform, adAppId, adId;
  int adType = 0;
  double ecpm = 0;
  std::string currencyType;
  bool isRendered = false;
  std::string customProperties, checkId;
};

class AttributionSdk {
 public:
  static void PreInit(std::string_view appKey);
  static void Init(std::string_view appKey, AttributionConfig config);
  static bool initialized();
  static void TrackAdImpression(const AdImpressionRecord& record);
};

}  // namespace engine

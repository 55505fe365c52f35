// The analytics wrapper: turns ad life-cycle steps into event names, sends game events with typed
// parameters and sets user properties. Every call is dropped, without a log line, until the
// facade's app-services check has passed. What it sends goes to the analytics SDK and is also
// kept in memory (sentEvents, sentUserProperties).
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "game/services/AdsEvent.h"
#include "game/services/AnalyticsTypes.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

class AnalyticsManager : public engine::Component {
 public:
  std::map<Orbelt::Bridge::AdsEvent, std::string> AdsKey;

  AnalyticsManager();

  // An absent placement sends no parameter at all; an empty one only leaves "placement" out.
  void LogAdsEvent(Orbelt::Bridge::AdsEvent eventType, const std::optional<std::string>& placement,
                   std::string_view errorMsg);
  void SetUserProperty(std::string_view name, std::string_view value);
  void LogGameEvent(std::string_view eventName);
  void LogGameEvent(std::string_view eventName, std::string_view paramName, std::string_view paramValue);
  void LogGameEvent(std::string_view eventName, const EventParameters& parameters);
  static AnalyticsParameter ParseParameter(std::string_view paramName, const EventValue& paramValue);
  // The remote configuration's text for a key; not gated.
  std::string GetConfigData(std::string_view cfgName) const;

  const std::vector<AnalyticsEvent>& sentEvents() const { return sentEvents_; }
  const std::vector<std::pair<std::string, std::string>>& sentUserProperties() const { return sentProperties_; }
  void ClearSent();

 protected:
  virtual void SendEvent(AnalyticsEvent event);
  virtual void SendUserProperty(std::string name, std::string value);

 private:
  static bool GateOpen();
  std::vector<AnalyticsEvent> sentEvents_;
  std::vector<std::pair<std::string, std::string>> sentProperties_;
};

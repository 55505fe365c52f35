// Stand-in for the app-services SDK: the dependency check of its bootstrap, analytics (events
// with typed parameters, user id, user properties, the collection switch) and push messaging
// (token and message events). Answers arrive on a later frame through the main-thread queue,
// never inside the call. What analytics would send goes to the event log (EventLog).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};
std::string DependencyStatusName(DependencyStatus s);
// "available", "unavailable-missing", ... (the runner's words); false for an unknown word.
bool ParseDependencyStatus(std::string_view word, DependencyStatus& out);

struct AnalyticsParam {
  std::string name;
  std::variant<std::string, double, int64_t> value;
};

class AppServices {
 public:
  // The SDK's standard app-open event.
  static constexpr const char* kEventAppOpen = "app_open";

  // Checks (and would fix) the SDK's dependencies; the answer comes on a later frame.
  static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone);
  static void SetDependencyStatus(DependencyStatus s);  // what the next checks answer (default Available)
  static int dependencyChecks();

  // Analytics.
  static void LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params = {});
  static void SetAnalyticsCollectionEnabled(bool enabled);
  static bool analyticsCollectionEnabled();
  static void SetUserId(std::string_view id);
  static void SetUserProperty(std::string_view name, std::string_view value);
};

struct PushMessage {
  std::string from;
  std::map<std::string, std::string> data;
};

// Push messaging: a token arrives on a later frame after the first token listener subscribes;
// DeliverMessage brings a message (scripts, tests).
class PushMessaging {
 public:
  static int OnTokenReceived(std::function<void(const std::string&)> listener);
  static int OnMessageReceived(std::function<void(const PushMessage&)> listener);
  static void RemoveListeners();
  static void DeliverToken(std::string token);
  static void DeliverMessage(PushMessage message);
};

}  // namespace engine

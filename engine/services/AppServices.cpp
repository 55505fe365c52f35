/*
 * Answers dependency checks, turns analytics calls into event log records and passes push tokens
 * and messages to listeners. Check results and the first token go through the engine's queue, so
 * they arrive after the requesting call has returned. Analytics records are written at once, and
 * DeliverToken and DeliverMessage invoke the listeners directly.
 */
#include "engine/services/AppServices.h"

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/services/EventLog.h"

namespace engine {

namespace {

struct AppServicesState {
  DependencyStatus status = DependencyStatus::Available;
  int checks = 0;
  bool collection = false;
  Event<const std::string&> onToken;
  Event<const PushMessage&> onMessage;
  // Set by the first token subscription and not reset by RemoveListeners, so the automatic token
  // is posted once for the life of this state.
  bool tokenSent = false;
};
AppServicesState& State() { return Engine::Current().Module<AppServicesState>(); }

struct StatusWord {
  DependencyStatus status;
  const char* name;
  const char* word;
};
// Both conversions search this table: name is the output spelling, word the one that is parsed. A
// new status needs a row here to be known to either.
constexpr StatusWord kStatuses[] = {
    {DependencyStatus::Available, "Available", "available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled", "unavailable-disabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid", "unavailable-invalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing", "unavailable-missing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission", "unavailable-permission"},
    {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired", "unavailable-update-required"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating", "unavailable-updating"},
    {DependencyStatus::UnavailableOther, "UnavailableOther", "unavailable-other"},
};

// The visitor keeps the held type, so an integer 3 is logged as 3 and a double 3 as 3.0.
EventLog::Json ParamValue(const AnalyticsParam& p) {
  return std::visit([](const auto& v) { return EventLog::Json(v); }, p.value);
}

}  // namespace

std::string DependencyStatusName(DependencyStatus s) {
  for (const StatusWord& w : kStatuses)
    if (w.status == s) return w.name;
  // A value without a row comes out as its number, so a cast 42 gives "42".
  return std::to_string(static_cast<int>(s));
}

bool ParseDependencyStatus(std::string_view word, DependencyStatus& out) {
  for (const StatusWord& w : kStatuses)
    if (word == w.word) {
      out = w.status;
      return true;
    }
  // out is untouched on this path, so a default the caller put there survives.
  return false;
}

void AppServices::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) {
  AppServicesState& s = State();
  ++s.checks;
  // Copied at the time of the call: a SetDependencyStatus made before the answer arrives affects
  // later checks only.
  DependencyStatus status = s.status;
  Engine::Current().Post([onDone = std::move(onDone), status] {
    if (onDone) onDone(status);
  });
}

void AppServices::SetDependencyStatus(DependencyStatus s) { State().status = s; }
int AppServices::dependencyChecks() { return State().checks; }

void AppServices::LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params) {
  // Starting from an object makes an event without parameters log {} and not null. When two
  // parameters share a name, the later value replaces the earlier.
  EventLog::Json p = EventLog::Json::object();
  for (const AnalyticsParam& a : params) p[a.name] = ParamValue(a);
  EventLog::Write("event", {{"name", std::string(name)}, {"params", std::move(p)}});
}

void AppServices::SetAnalyticsCollectionEnabled(bool enabled) { State().collection = enabled; }
bool AppServices::analyticsCollectionEnabled() { return State().collection; }

void AppServices::SetUserId(std::string_view id) { EventLog::Write("user_id", {{"name", "user_id"}, {"value", std::string(id)}}); }

void AppServices::SetUserProperty(std::string_view name, std::string_view value) {
  EventLog::Write("user_property", {{"name", std::string(name)}, {"value", std::string(value)}});
}

int PushMessaging::OnTokenReceived(std::function<void(const std::string&)> listener) {
  AppServicesState& s = State();
  int id = s.onToken.AddListener(std::move(listener));
  if (!s.tokenSent) {
    // Set before posting, so a second listener added in the same frame does not queue another
    // token. That listener still gets the queued one, because listeners are looked up at delivery.
    s.tokenSent = true;
    Engine::Current().Post([] { DeliverToken("stand-in-registration-token"); });
  }
  return id;
}

int PushMessaging::OnMessageReceived(std::function<void(const PushMessage&)> listener) {
  return State().onMessage.AddListener(std::move(listener));
}

void PushMessaging::RemoveListeners() {
  State().onToken.RemoveAllListeners();
  State().onMessage.RemoveAllListeners();
}

void PushMessaging::DeliverToken(std::string token) { State().onToken.Invoke(token); }
void PushMessaging::DeliverMessage(PushMessage message) { State().onMessage.Invoke(message); }

}  // namespace engine

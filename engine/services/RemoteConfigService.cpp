/*
 * Moves remote values through three maps: the server's, the fetched ones and the active ones. A
 * successful FetchAsync copies server to fetched and ActivateAsync copies fetched to active, both
 * in a posted call, so GetValue sees a new server value only after the two have run in that order.
 * SetValue and its kin write the active map directly. ConfigValue reads the stored text as the
 * type asked for, and the typed readings trim it first. All the maps and settings belong to the
 * current engine.
 */
#include "engine/services/RemoteConfigService.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

using Values = std::map<std::string, std::string, std::less<>>;
struct RemoteConfigState {
  Values values, server, fetched;
  bool hasFetched = false, activateFails = false;
  FetchOutcome outcome = FetchOutcome::Success;
  FetchInfo info;
  int fetches = 0;
};

RemoteConfigState& State() { return Engine::Current().Module<RemoteConfigState>(); }

// The cast matters: isspace is undefined for negative char values, which UTF-8 text can hold. Text
// of spaces only becomes empty.
std::string Trimmed(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

// strtod stops at the first character it cannot use, so the end check demands the whole text: 12px
// stops after 12 and fails. Words such as inf and nan do parse, and the callers must deal with
// them.
bool ParseDouble(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

}  // namespace

std::optional<bool> ConfigValue::AsBoolean() const {
  if (!defined_) return std::nullopt;
  std::string t = Trimmed(text_);
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
  static const char* const kTrue[] = {"1", "true", "t", "yes", "y", "on"};
  static const char* const kFalse[] = {"0", "false", "f", "no", "n", "off", ""};
  for (const char* w : kTrue)
    if (t == w) return true;
  for (const char* w : kFalse)
    if (t == w) return false;
  Log::Error("Remote config value \"{}\" of key \"{}\" is not a boolean", text_, key_);
  return std::nullopt;
}

std::optional<double> ConfigValue::AsDouble() const {
  if (!defined_) return std::nullopt;
  std::string t = Trimmed(text_);
  if (t.empty()) return 0.0;
  double v = 0;
  if (!ParseDouble(t, v) || !std::isfinite(v)) {
    Log::Error("Remote config value \"{}\" of key \"{}\" is not a number", text_, key_);
    return std::nullopt;
  }
  return v;
}

std::optional<int64_t> ConfigValue::AsLong() const {
  if (!defined_) return std::nullopt;
  std::string t = Trimmed(text_);
  if (t.empty()) return int64_t{0};
  int64_t v = 0;
  // Tried first because a double cannot hold every 64-bit integer: 9007199254740993 would come
  // back as 9007199254740992. What this does not take whole, such as 3.9 or 1e3, goes on to the
  // double reading and gives 3 or 1000.
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec == std::errc() && end == t.data() + t.size()) return v;
  double d = 0;
  if (!ParseDouble(t, d) || std::isnan(d)) {
    Log::Error("Remote config value \"{}\" of key \"{}\" is not a whole number", text_, key_);
    return std::nullopt;
  }
  // As a double this rounds up to 2 to the 63rd, one past the largest int64_t. Values at or beyond
  // either limit must be clamped before the cast, which is undefined out of range; infinity is
  // clamped here too, not refused as in AsDouble.
  constexpr double kMax = 9223372036854775807.0;
  if (d >= kMax) return std::numeric_limits<int64_t>::max();
  if (d <= -kMax) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(std::trunc(d));
}

ConfigValue RemoteConfigService::GetValue(std::string_view key) {
  auto& values = State().values;
  auto it = values.find(key);
  if (it == values.end()) return ConfigValue(std::string(key), {}, false);
  return ConfigValue(it->first, it->second, true);
}

bool RemoteConfigService::IsDefined(std::string_view key) { return State().values.contains(key); }

std::vector<std::string> RemoteConfigService::Keys() {
  std::vector<std::string> out;
  for (auto& [k, v] : State().values) out.push_back(k);
  return out;
}

// Goes straight to the active map; the next activation of a waiting fetch replaces that map whole,
// this value included.
void RemoteConfigService::SetValue(std::string_view key, std::string_view text) {
  auto& values = State().values;
  auto it = values.find(key);
  if (it == values.end()) values.emplace(std::string(key), std::string(text));
  else it->second = std::string(text);
}

void RemoteConfigService::SetBool(std::string_view key, bool value) { SetValue(key, value ? "true" : "false"); }
void RemoteConfigService::SetLong(std::string_view key, int64_t value) { SetValue(key, std::to_string(value)); }
void RemoteConfigService::SetDouble(std::string_view key, double value) { SetValue(key, fmt::format("{}", value)); }

void RemoteConfigService::Remove(std::string_view key) {
  auto& values = State().values;
  auto it = values.find(key);
  if (it != values.end()) values.erase(it);
}

void RemoteConfigService::Clear() { State().values.clear(); }

// Only an exact lower-case word matches; otherwise out keeps its value.
bool ParseFetchOutcome(std::string_view word, FetchOutcome& out) {
  static const std::pair<const char*, FetchOutcome> kWords[] = {{"success", FetchOutcome::Success},
                                                                {"throttled", FetchOutcome::Throttled},
                                                                {"error", FetchOutcome::Error},
                                                                {"pending", FetchOutcome::Pending},
                                                                {"canceled", FetchOutcome::Canceled}};
  for (auto& [w, o] : kWords)
    if (word == w) {
      out = o;
      return true;
    }
  return false;
}

std::string LastFetchStatusName(LastFetchStatus s) {
  switch (s) {
    case LastFetchStatus::Success: return "Success";
    case LastFetchStatus::Failure: return "Failure";
    case LastFetchStatus::Pending: return "Pending";
  }
  return "Pending";
}

void RemoteConfigService::FetchAsync(double /*cacheExpirationSeconds*/, std::function<void(FetchTaskState)> onDone) {
  RemoteConfigState& s = State();
  ++s.fetches;
  // The outcome is fixed at the call, while the server's values are copied when the posted call
  // runs, so values set in between are still fetched.
  FetchOutcome outcome = s.outcome;
  Engine::Current().Post([onDone = std::move(onDone), outcome] {
    RemoteConfigState& st = State();
    FetchTaskState task = FetchTaskState::Completed;
    switch (outcome) {
      case FetchOutcome::Success:
        st.fetched = st.server;
        st.hasFetched = true;
        st.info.lastFetchStatus = LastFetchStatus::Success;
        st.info.lastFetchFailureReason = FetchFailureReason::Invalid;
        break;
      // A fetch that does not succeed leaves fetched and hasFetched alone, so values from an
      // earlier success can still be activated.
      case FetchOutcome::Throttled:
        st.info.lastFetchStatus = LastFetchStatus::Failure;
        st.info.lastFetchFailureReason = FetchFailureReason::Throttled;
        st.info.throttledEndTime = "12/28/2026 09:00:00";
        task = FetchTaskState::Faulted;
        break;
      case FetchOutcome::Error:
        st.info.lastFetchStatus = LastFetchStatus::Failure;
        st.info.lastFetchFailureReason = FetchFailureReason::Error;
        task = FetchTaskState::Faulted;
        break;
      // The task itself completes here; only the status tells that no values arrived.
      case FetchOutcome::Pending:
        st.info.lastFetchStatus = LastFetchStatus::Pending;
        break;
      case FetchOutcome::Canceled:
        st.info.lastFetchStatus = LastFetchStatus::Failure;
        st.info.lastFetchFailureReason = FetchFailureReason::Error;
        task = FetchTaskState::Canceled;
        break;
    }
    if (onDone) onDone(task);
  });
}

void RemoteConfigService::ActivateAsync(std::function<void(bool)> onDone) {
  Engine::Current().Post([onDone = std::move(onDone)] {
    RemoteConfigState& st = State();
    // Read when the posted call runs, not at the request. A failure keeps hasFetched, so a later
    // activation can still apply the values.
    if (st.activateFails) {
      if (onDone) onDone(false);
      return;
    }
    if (st.hasFetched) {
      // Replaces the whole map, so keys the server no longer has disappear. The flag is then
      // cleared so that another activation does not overwrite values set directly since.
      st.values = st.fetched;
      st.hasFetched = false;
    }
    if (onDone) onDone(true);
  });
}

FetchInfo RemoteConfigService::Info() { return State().info; }
int RemoteConfigService::fetches() { return State().fetches; }

void RemoteConfigService::SetServerValue(std::string_view key, std::string_view text) {
  State().server[std::string(key)] = std::string(text);
}
// Adds to the server's values and overwrites equal keys; nothing is cleared first.
bool RemoteConfigService::LoadServerValues(std::string_view text, std::string_view source) {
  nlohmann::json j;
  std::string why;
  if (!ReadJson(text, source, j, why)) {
    Log::Error("{}; the remote configuration serves none from it", why);
    return false;
  }
  if (!j.is_object()) {
    Log::Error("{}: not a JSON object of remote values; the remote configuration serves none from it", source);
    return false;
  }
  for (auto& [key, value] : j.items()) {
    // A string is taken as it is because dump would put quotes around it; for a number or boolean
    // dump gives the plain text, such as 1.5 or true.
    if (value.is_string()) SetServerValue(key, value.get<std::string>());
    else if (value.is_number() || value.is_boolean()) SetServerValue(key, value.dump());
    else Log::Error("{}: the remote value of \"{}\" is not a text, number or boolean; it is left out", source, key);
  }
  return true;
}

void RemoteConfigService::RemoveServerValue(std::string_view key) {
  auto& server = State().server;
  if (auto it = server.find(key); it != server.end()) server.erase(it);
}
void RemoteConfigService::ClearServer() { State().server.clear(); }
void RemoteConfigService::SetFetchOutcome(FetchOutcome outcome) { State().outcome = outcome; }
void RemoteConfigService::SetActivateFails(bool fails) { State().activateFails = fails; }

}  // namespace engine

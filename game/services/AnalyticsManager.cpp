/*
 * Sends game events, ad steps and user properties to the analytics SDK. Each public logging call
 * first passes the gate, then builds an AnalyticsEvent or a name and value pair and hands it to
 * one of the two virtual senders, which call the SDK and append the same data to the in-memory
 * lists. Ad steps get their event name from AdsKey, filled in the constructor, and parameter maps
 * go through ParseParameter, which narrows the caller's six value types to the SDK's three.
 */
#include "game/services/AnalyticsManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/AppServices.h"
#include "engine/services/RemoteConfigService.h"
#include "game/services/BridgeController.h"

using Orbelt::Bridge::AdsEvent;
using Orbelt::Bridge::BridgeController;

AnalyticsManager::AnalyticsManager() {
  // These are the names on the analytics side, matched to the enumeration by position:
  // InterDirectLoad is 11 and becomes "ad_inter_admob_load". Inserting a name out of order would
  // shift the names of the steps after it.
  static const char* const kNames[Orbelt::Bridge::kAdsEventCount] = {
      "ads_reward_load",     "ads_reward_click",    "ads_reward_show",     "ads_reward_fail",
      "ads_reward_complete", "ad_inter_fail",       "ad_inter_impression", "ad_inter_load",
      "ad_inter_show",       "ad_inter_click",      "ad_inter_admob_fail", "ad_inter_admob_load",
      "ad_inter_admob_show", "ad_inter_admob_click", "ad_aoa_load",        "ad_aoa_fail",
      "ad_aoa_show",         "ads_banner_loaded",   "ads_mrec_loaded"};
  for (int i = 0; i < Orbelt::Bridge::kAdsEventCount; ++i) AdsKey[static_cast<AdsEvent>(i)] = kNames[i];
}

// The gate is closed both while isCheckAppServices is false and while there is no facade at all,
// so early calls are dropped and not queued.
bool AnalyticsManager::GateOpen() {
  BridgeController* facade = BridgeController::instance.get();
  return facade && facade->isCheckAppServices;
}

void AnalyticsManager::LogAdsEvent(AdsEvent eventType, const std::optional<std::string>& placement,
                                   std::string_view errorMsg) {
  if (!GateOpen()) return;
  auto it = AdsKey.find(eventType);
  if (it == AdsKey.end()) {
    engine::Log::Info("gg No such event type " + Orbelt::Bridge::AdsEventName(eventType));
    return;
  }
  AnalyticsEvent e{it->second, {}};
  // The error text depends on the placement being present: with an empty placement and the error
  // "timeout" only "errormsg" is sent, while with no placement the error reaches the log line
  // alone.
  if (placement) {
    if (!placement->empty()) e.parameters.push_back({"placement", *placement});
    if (!errorMsg.empty()) e.parameters.push_back({"errormsg", std::string(errorMsg)});
  }
  SendEvent(std::move(e));
  engine::Log::Info("eventType: {} | placement: {} | errorMsg: {}", Orbelt::Bridge::AdsEventName(eventType),
                    placement ? *placement : std::string(), errorMsg);
}

void AnalyticsManager::SetUserProperty(std::string_view name, std::string_view value) {
  if (!GateOpen()) return;
  engine::Log::Info("name: {} | value: {}", name, value);
  SendUserProperty(std::string(name), std::string(value));
}

void AnalyticsManager::LogGameEvent(std::string_view eventName) {
  if (!GateOpen()) return;
  SendEvent({std::string(eventName), {}});
  engine::Log::Info("eventName: {}", eventName);
}

void AnalyticsManager::LogGameEvent(std::string_view eventName, std::string_view paramName,
                                    std::string_view paramValue) {
  if (!GateOpen()) return;
  SendEvent({std::string(eventName), {{std::string(paramName), std::string(paramValue)}}});
  engine::Log::Info("eventName: {} | paramName: {} | paramValue: {}", eventName, paramName, paramValue);
}

void AnalyticsManager::LogGameEvent(std::string_view eventName, const EventParameters& parameters) {
  if (!GateOpen()) return;
  // This JSON object is built for the log text only. It keeps the order of first insertion, and a
  // repeated name keeps its last value here, whereas the event sent below carries both entries.
  nlohmann::ordered_json map = nlohmann::ordered_json::object();
  for (auto& entry : parameters) std::visit([&](const auto& v) { map[entry.first] = v; }, entry.second);
  std::string mapText = map.dump();
  AnalyticsEvent e{std::string(eventName), {}};
  for (auto& [name, value] : parameters) {
    e.parameters.push_back(ParseParameter(name, value));
    engine::Log::Info("eventName: {} | paramName: {}", eventName, mapText);
  }
  SendEvent(std::move(e));
}

// The SDK's parameter has no bool, int or float, so those are converted: true becomes the text
// "True", the int 5 a 64-bit 5, and a float a double that keeps the float's rounding.
AnalyticsParameter AnalyticsManager::ParseParameter(std::string_view paramName, const EventValue& v) {
  AnalyticsParameter p{std::string(paramName), std::string()};
  if (auto* s = std::get_if<std::string>(&v)) p.value = *s;
  else if (auto* f = std::get_if<float>(&v)) p.value = static_cast<double>(*f);
  else if (auto* d = std::get_if<double>(&v)) p.value = *d;
  else if (auto* i = std::get_if<int>(&v)) p.value = static_cast<int64_t>(*i);
  else if (auto* l = std::get_if<int64_t>(&v)) p.value = *l;
  else if (auto* b = std::get_if<bool>(&v)) p.value = std::string(*b ? "True" : "False");
  return p;
}

std::string AnalyticsManager::GetConfigData(std::string_view cfgName) const {
  return engine::RemoteConfigService::GetValue(cfgName).StringValue();
}

// Empties the in-memory record only; what the SDK has already received is not affected.
void AnalyticsManager::ClearSent() {
  sentEvents_.clear();
  sentProperties_.clear();
}

void AnalyticsManager::SendEvent(AnalyticsEvent event) {
  std::vector<engine::AnalyticsParam> params;
  // The explicit return type makes the lambda give one type for text, double and integer alike,
  // which std::visit requires.
  for (const AnalyticsParameter& p : event.parameters)
    params.push_back({p.name, std::visit([](const auto& v) -> decltype(engine::AnalyticsParam::value) { return v; },
                                         p.value)});
  engine::AppServices::LogEvent(event.name, params);
  // The event is moved away here, so this must stay after the SDK call that reads its name.
  sentEvents_.push_back(std::move(event));
}

void AnalyticsManager::SendUserProperty(std::string name, std::string value) {
  engine::AppServices::SetUserProperty(name, value);
  sentProperties_.emplace_back(std::move(name), std::move(value));
}

// Values that game events carry to the analytics wrapper, and the typed parameters it sends.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// A value of a game event's parameter map, as the caller has it.
using EventValue = std::variant<std::string, int, int64_t, float, double, bool>;
// The caller's map from parameter name to value; the order of entries is kept.
using EventParameters = std::vector<std::pair<std::string, EventValue>>;

// One parameter as the analytics SDK takes it: text, 64-bit float or 64-bit integer.
struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, double, int64_t> value;
  bool operator==(const AnalyticsParameter&) const = default;
};

struct AnalyticsEvent {
  std::string name;
  std::vector<AnalyticsParameter> parameters;
};

// Where the stand-in SDKs put what the real ones would send away: analytics events, user
// properties and ids, attribution records. Each record is one JSON object a line in
// events.jsonl in the data folder (when the app has one), and is kept in memory for the run so
// scripts and tests can look for it.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class EventLog {
 public:
  using Json = nlohmann::ordered_json;

  // {"kind": kind, ...fields}; fields is an object.
  static void Write(std::string_view kind, Json fields);
  // This run's records, oldest first.
  static const std::vector<Json>& Records();
  // Records of this kind whose "name" is name.
  static std::vector<Json> Find(std::string_view kind, std::string_view name);
  static void Clear();
  static constexpr const char* kFileName = "events.jsonl";
};

}  // namespace engine

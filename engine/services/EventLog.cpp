/*
 * Adds each record to a file, when there is a data folder, and to a list in memory. Records and
 * Find read the list alone, so they still work when the file cannot be written, and Clear leaves
 * the file as it is.
 */
#include "engine/services/EventLog.h"

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"

namespace engine {

namespace {
struct EventLogState {
  std::vector<EventLog::Json> records;
  bool reportedWriteError = false;
};
EventLogState& State() { return Engine::Current().Module<EventLogState>(); }
}  // namespace

void EventLog::Write(std::string_view kind, Json fields) {
  Json record = Json::object();
  record["kind"] = std::string(kind);
  // Copied after kind, so a field that is itself named "kind" would overwrite it.
  for (auto& [k, v] : fields.items()) record[k] = v;
  EventLogState& s = State();
  const std::filesystem::path& dir = Application::persistentDataPath();
  if (!dir.empty()) {
    std::ofstream out(dir / kFileName, std::ios::app);
    // Invalid UTF-8 is replaced, where the default handler would throw; the indent of -1 keeps the
    // record on one line.
    out << record.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    if (!out && !s.reportedWriteError) {
      s.reportedWriteError = true;
      Log::Error("Cannot write {} in {}; events are kept in memory only", kFileName, dir.string());
    }
  }
  s.records.push_back(std::move(record));
}

const std::vector<EventLog::Json>& EventLog::Records() { return State().records; }

std::vector<EventLog::Json> EventLog::Find(std::string_view kind, std::string_view name) {
  std::vector<Json> out;
  // A record without a name counts as having an empty one.
  for (const Json& r : State().records)
    if (r.value("kind", "") == kind && r.value("name", "") == name) out.push_back(r);
  return out;
}

void EventLog::Clear() { State().records.clear(); }

}  // namespace engine

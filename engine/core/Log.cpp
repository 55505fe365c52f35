/*
 * Sends each log line to two places: a bounded list in memory and a coloured stderr logger. The
 * public calls all pass through Write, which works on one shared LogState created on first use.
 * The console level filters only the console, so Count and Contains also see lines that were never
 * printed.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <deque>
#include <mutex>

namespace engine {
namespace {

constexpr size_t kMaxCaptured = 100000;

struct LogState {
  std::mutex mutex;
  std::vector<LogLine> lines;
  std::shared_ptr<spdlog::logger> console;
  LogState() {
    // spdlog registers loggers by name and throws on a duplicate, so this must run only once per
    // process; the static in State() sees to that.
    console = spdlog::stderr_color_mt("game");
    console->set_pattern("[%l] %v");
    console->set_level(spdlog::level::info);
  }
};

LogState& State() {
  static LogState s;
  return s;
}

void Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  {
    std::lock_guard lock(s.mutex);
    if (s.lines.size() >= kMaxCaptured) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxCaptured / 2);
    s.lines.push_back({level, std::string(text)});
  }
  switch (level) {
    // The text is passed as an argument, not as the format, so braces in it are printed as they
    // are.
    case LogLevel::Info: s.console->info("{}", text); break;
    case LogLevel::Warning: s.console->warn("{}", text); break;
    case LogLevel::Error: s.console->error("{}", text); break;
    case LogLevel::Off: break;
  }
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::SetConsoleLevel(LogLevel level) {
  // Indexed by the LogLevel value, so the entries must keep the order of that enum.
  static const spdlog::level::level_enum map[] = {spdlog::level::info, spdlog::level::warn, spdlog::level::err,
                                                  spdlog::level::off};
  State().console->set_level(map[static_cast<int>(level)]);
}

bool Log::ParseLevel(std::string_view name, LogLevel& out) {
  // Names match in lower case only; an unknown one returns false and leaves out unchanged.
  if (name == "info") out = LogLevel::Info;
  else if (name == "warning" || name == "warn") out = LogLevel::Warning;
  else if (name == "error") out = LogLevel::Error;
  else if (name == "off") out = LogLevel::Off;
  else return false;
  return true;
}

const std::vector<LogLine>& Log::Captured() { return State().lines; }

void Log::ClearCaptured() {
  std::lock_guard lock(State().mutex);
  State().lines.clear();
}

bool Log::Contains(std::string_view text) { return Count(text) > 0; }

size_t Log::Count(std::string_view text) {
  size_t n = 0;
  // Counts lines, not occurrences: a line holding the text twice adds one.
  for (const auto& l : State().lines)
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace engine

// The game's log: info, warning and error through spdlog, plus an in-memory sink that tests and
// the headless runner read back.
#pragma once
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Off };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  template <typename... A>
  static void Info(fmt::format_string<A...> f, A&&... a) { Info(std::string_view(fmt::format(f, std::forward<A>(a)...))); }
  template <typename... A>
  static void Warning(fmt::format_string<A...> f, A&&... a) { Warning(std::string_view(fmt::format(f, std::forward<A>(a)...))); }
  template <typename... A>
  static void Error(fmt::format_string<A...> f, A&&... a) { Error(std::string_view(fmt::format(f, std::forward<A>(a)...))); }

  // Lowest level written to the console ("info", "warning", "error", "off"); the capture sink keeps every line.
  static void SetConsoleLevel(LogLevel level);
  static bool ParseLevel(std::string_view name, LogLevel& out);

  // Every line logged since the last ClearCaptured(), oldest first (bounded to the newest 100000).
  static const std::vector<LogLine>& Captured();
  static void ClearCaptured();
  static bool Contains(std::string_view text);
  static size_t Count(std::string_view text);
};

}  // namespace engine

// The headless runner's script language: one command a line, `#` comments, arguments split on blanks,
// double quotes around arguments with blanks (\" and \\ inside quotes). Commands are registered by
// name, so later parts of the game add their own (vehicle controls, service stand-ins).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ScriptLine {
  std::string file;
  int line = 0;
  std::string command;
  std::vector<std::string> args;
  std::string Where() const { return file + ":" + std::to_string(line); }
};

// What a command can do to the running game.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  // Runs one frame; false when the run has to stop (the game quit or the time limit passed).
  virtual bool Frame() = 0;
  virtual double simulatedSeconds() const = 0;
};

// A command returns an error message, or nothing when it succeeded. kStopped means the game ended
// the run (quit or time limit) while the command waited for frames.
using CommandResult = std::optional<std::string>;
inline const std::string kStopped = "\x01stopped";

struct CommandSpec {
  std::string name;
  std::string usage;
  size_t minArgs = 0;
  size_t maxArgs = 0;
  // Checks the arguments when the script is read; returns an error message or nothing.
  std::function<CommandResult(const ScriptLine&)> check;
  std::function<CommandResult(ScriptHost&, const ScriptLine&)> run;
  // May stand among the leading lines that run before the first scene loads.
  bool prelude = false;
};

class ScriptCommands {
 public:
  static void Register(CommandSpec spec);
  static const CommandSpec* Find(const std::string& name);
};

// Splits one line; false with a message on an unterminated quote.
bool Tokenize(const std::string& text, std::vector<std::string>& out, std::string& error);

class Script {
 public:
  // The largest script file read (the longest shipped one is a few kilobytes).
  static constexpr std::uint64_t kMaxFileBytes = 16u << 20;
  // Reads and checks every line; on the first bad line sets error to "FILE:LINE: message".
  static std::optional<Script> Load(const std::string& path, std::string& error);
  static std::optional<Script> Parse(const std::string& text, const std::string& file, std::string& error);

  // Runs the lines in order; on a failure returns "FILE:LINE: message". `stopped` tells whether the
  // game stopped the run before the last line (quit or time limit).
  CommandResult Run(ScriptHost& host, bool& stopped) const { return Run(host, stopped, 0, lines_.size()); }
  CommandResult Run(ScriptHost& host, bool& stopped, size_t from, size_t to) const;
  // The leading `set-pref`, `consent`, `dependency` and `remote` lines (and others that allow it, such as the
  // clock and the network): they run before the first scene loads, so a script can choose the mode and level
  // that the scene reads at its start, and what the start-up services and the device answer.
  size_t PreludeLength() const;

  const std::vector<ScriptLine>& lines() const { return lines_; }

 private:
  std::vector<ScriptLine> lines_;
};

// Number parsing shared by commands and options: the whole string must be the number. NaN and
// infinities are not numbers here (a `wait nan` would never end, an `expect-... nan` never fail).
bool ParseDouble(const std::string& s, double& out);
bool ParseInt(const std::string& s, long long& out);
// A number that a float holds (not beyond its range).
bool ParseFloat(const std::string& s, float& out);
// A seed of the random source: 0 to 2^64 - 1.
bool ParseSeed(const std::string& s, uint64_t& out);

}  // namespace app

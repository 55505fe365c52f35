#include "app/Script.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>

#include "engine/core/FileRead.h"

namespace app {

// Built on first use, so registration works however early it happens. Map nodes stay put, so a
// pointer handed out by Find survives later registrations.
static std::map<std::string, CommandSpec>& Table() {
  static std::map<std::string, CommandSpec> t;
  return t;
}

// A second registration under the same name replaces the first. The key is read before the
// assignment empties spec, as std::move by itself moves nothing.
void ScriptCommands::Register(CommandSpec spec) { Table()[spec.name] = std::move(spec); }

const CommandSpec* ScriptCommands::Find(const std::string& name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : &it->second;
}

bool Tokenize(const std::string& text, std::vector<std::string>& out, std::string& error) {
  out.clear();
  size_t i = 0, n = text.size();
  while (i < n) {
    while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
    if (i >= n) break;
    // A '#' starts a comment only where a token would begin: in `a#b` it is an ordinary character.
    if (text[i] == '#') break;
    std::string tok;
    if (text[i] == '"') {
      ++i;
      bool closed = false;
      while (i < n) {
        char c = text[i++];
        // Before any other character a backslash is kept as it stands, so "a\b" in quotes stays
        // three characters.
        if (c == '\\' && i < n && (text[i] == '"' || text[i] == '\\')) {
          tok += text[i++];
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          tok += c;
        }
      }
      if (!closed) {
        error = "unterminated quote";
        return false;
      }
      if (i < n && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') {
        error = "a quoted argument must be followed by a blank";
        return false;
      }
    } else {
      while (i < n && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') tok += text[i++];
    }
    // A pair of quotes with nothing between them gives an empty token, which counts as an
    // argument.
    out.push_back(std::move(tok));
  }
  return true;
}

// The whole string must be the number; a leading '+' is allowed.
template <typename T>
static bool ParseWhole(const std::string& s, T& out) {
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = b + s.size();
  // from_chars does not accept a leading '+', so it is stepped over here.
  if (*b == '+') ++b;
  auto r = std::from_chars(b, e, out);
  // Without the end test "12x" would pass as 12. In that case out has already been written, so
  // callers must go by the result.
  return r.ec == std::errc() && r.ptr == e;
}

bool ParseDouble(const std::string& s, double& out) { return ParseWhole(s, out) && std::isfinite(out); }
bool ParseInt(const std::string& s, long long& out) { return ParseWhole(s, out); }
bool ParseFloat(const std::string& s, float& out) {
  double d;
  // The range is tested before the cast, since converting a double beyond float's range is
  // undefined: 1e39 is refused here.
  if (!ParseDouble(s, d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}
bool ParseSeed(const std::string& s, uint64_t& out) { return !s.starts_with('-') && ParseWhole(s, out); }

std::optional<Script> Script::Parse(const std::string& text, const std::string& file, std::string& error) {
  Script s;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    ScriptLine line;
    line.file = file;
    line.line = lineNo;
    std::vector<std::string> tokens;
    std::string why;
    if (!Tokenize(raw, tokens, why)) {
      error = line.Where() + ": " + why;
      return std::nullopt;
    }
    // Blank and comment lines are dropped after being counted, so line numbers in messages match
    // the file.
    if (tokens.empty()) continue;
    line.command = tokens[0];
    line.args.assign(tokens.begin() + 1, tokens.end());
    const CommandSpec* spec = ScriptCommands::Find(line.command);
    if (!spec) {
      error = line.Where() + ": unknown command '" + line.command + "'";
      return std::nullopt;
    }
    if (line.args.size() < spec->minArgs || line.args.size() > spec->maxArgs) {
      error = line.Where() + ": usage: " + spec->usage;
      return std::nullopt;
    }
    // The count was tested first, so a check may index arguments up to minArgs without testing the
    // size.
    if (spec->check)
      if (auto err = spec->check(line)) {
        error = line.Where() + ": " + *err;
        return std::nullopt;
      }
    s.lines_.push_back(std::move(line));
  }
  return s;
}

std::optional<Script> Script::Load(const std::string& path, std::string& error) {
  // A folder would read as an empty script, which would run nothing and pass.
  engine::FileBytes file = engine::ReadFileCapped(path, kMaxFileBytes);
  if (!file) {
    if (file.problem == engine::FileProblem::kFolder) error = path + ": a folder, not a script";
    else if (file.problem == engine::FileProblem::kTooBig) error = file.error;
    else error = path + ": cannot open the script: " + file.reason;
    return std::nullopt;
  }
  return Parse(*file.bytes, path, error);
}

size_t Script::PreludeLength() const {
  size_t n = 0;
  // Settings and the answers of the start-up services, which the first scene asks at once; and the
  // commands that allow it (the device clock, the network).
  auto early = [](const std::string& c) { return c == "set-pref" || c == "consent" || c == "dependency" || c == "remote"; };
  while (n < lines_.size()) {
    const CommandSpec* spec = ScriptCommands::Find(lines_[n].command);
    // The first line that may not run early ends the prelude, even if later ones could:
    // `set-pref`, `clock`, `hold`, `set-pref` gives 2.
    if (!early(lines_[n].command) && !(spec && spec->prelude)) break;
    ++n;
  }
  return n;
}

CommandResult Script::Run(ScriptHost& host, bool& stopped, size_t from, size_t to) const {
  stopped = false;
  for (size_t i = from; i < to && i < lines_.size(); ++i) {
    const ScriptLine& line = lines_[i];
    // Not tested for null: Parse keeps only lines whose command was found, and the table never
    // loses a name.
    const CommandSpec* spec = ScriptCommands::Find(line.command);
    if (auto err = spec->run(host, line)) {
      // kStopped is a marker, not a message, so it is swapped for readable text. Both outcomes
      // return an error; only the flag tells a stop from a failure.
      if (*err == kStopped) {
        stopped = true;
        return line.Where() + ": the game stopped before this line finished";
      }
      return line.Where() + ": " + *err;
    }
  }
  return std::nullopt;
}

}  // namespace app

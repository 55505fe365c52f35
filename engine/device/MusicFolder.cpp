#include "engine/device/MusicFolder.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct MusicFolderState {
  fs::path override;
};
MusicFolderState& M() { return Engine::Current().Module<MusicFolderState>(); }

// Checked before reading, since the file is loaded into memory whole.
constexpr std::uintmax_t kMaxUserDirsBytes = 64 * 1024;

std::string Env(const char* name) {
  // getenv returns null for an unset variable, which must not reach the std::string constructor.
  // Unset and empty look the same to callers.
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

bool IsSongFile(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".ogg" || ext == ".mp3" || ext == ".wav";
}

}  // namespace

std::optional<fs::path> MusicFolder::ParseUserDirs(std::string_view text, const fs::path& home) {
  constexpr std::string_view kKey = "XDG_MUSIC_DIR";
  std::optional<fs::path> found;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Moves past the line before any test, so each `continue` below goes on to the next line.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.substr(0, kKey.size()) != kKey) continue;
    line.remove_prefix(kKey.size());
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty() || line.front() != '=') continue;
    line.remove_prefix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty() || line.front() != '"') continue;
    line.remove_prefix(1);
    std::string value;
    bool closed = false;
    for (size_t i = 0; i < line.size(); ++i) {
      char c = line[i];
      if (c == '"') {
        closed = true;
        break;
      }
      // Comes after the quote test, so an escaped quote joins the value instead of closing it.
      if (c == '\\' && i + 1 < line.size()) c = line[++i];
      if (c == '\0') break;
      value += c;
    }
    if (!closed || value.find('\0') != std::string::npos) continue;
    fs::path p;
    constexpr std::string_view kHome = "$HOME";
    // The name must end there or be followed by a slash; "$HOMEWORK/a" is not a path under home.
    if (std::string_view(value).substr(0, kHome.size()) == kHome &&
        (value.size() == kHome.size() || value[kHome.size()] == '/')) {
      // Leading slashes have to go, because joining home with an absolute path would discard home.
      std::string rest = value.substr(kHome.size());
      while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
      p = rest.empty() ? home : home / rest;
    } else if (!value.empty() && value.front() == '/') {
      p = value;
    } else {
      continue;  // only "$HOME/..." and absolute paths are allowed
    }
    found = p.lexically_normal();  // the last valid line wins, as the shell would read it
  }
  if (found) {
    fs::path h = home.lexically_normal();
    // A trailing slash makes a different path value, so both spellings of home are compared.
    if (*found == h || *found == h / "") return std::nullopt;  // the home folder itself means no music folder
  }
  return found;
}

fs::path MusicFolder::Path() {
  if (!M().override.empty()) return M().override;
  fs::path home = Env("HOME");
  std::string config = Env("XDG_CONFIG_HOME");
  fs::path dirs = (config.empty() || config.front() != '/' ? home / ".config" : fs::path(config)) / "user-dirs.dirs";
  FileBytes read = ReadFileCapped(dirs, kMaxUserDirsBytes);
  if (read) {
    if (auto p = ParseUserDirs(*read.bytes, home)) return *p;
  } else if (read.problem == FileProblem::kTooBig) {
    Log::Warning("Music folder: {} is too big to be a user-dirs file; using ~/Music", dirs.string());
  } else if (read.problem != FileProblem::kMissing) {
    Log::Warning("Music folder: {}; using ~/Music", read.error);
  }
  return home / "Music";
}

// An empty folder removes the override, since Path skips an empty one.
void MusicFolder::SetOverride(fs::path folder) { M().override = std::move(folder); }

std::vector<fs::path> MusicFolder::Songs() {
  std::vector<fs::path> out;
  std::error_code ec;
  fs::path folder = Path();
  // A folder that is missing or cannot be read sets ec, and the list comes back empty.
  fs::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    // Has its own error code so that one unreadable entry is skipped; an error in ec would end the
    // loop.
    std::error_code fec;
    if (!it->is_regular_file(fec) || !IsSongFile(it->path())) continue;
    out.push_back(it->path());
  }
  // By name as a player reads it: case does not split the list.
  auto key = [](const fs::path& p) {
    std::string k = p.filename().string();
    std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The original name breaks ties between names that differ only in case, so "A.ogg" comes
    // before "a.ogg" on every run.
    return std::make_pair(k, p.filename().string());
  };
  std::sort(out.begin(), out.end(), [&](const fs::path& a, const fs::path& b) { return key(a) < key(b); });
  // Cutting after the sort keeps the first songs by name, not whichever the directory listed
  // first.
  if (out.size() > kMaxSongs) out.resize(kMaxSongs);
  return out;
}

}  // namespace engine

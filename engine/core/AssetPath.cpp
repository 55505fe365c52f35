/*
 * Joins a name taken from data to its folder and refuses one that leads elsewhere. Checks on the
 * text come first; then both paths are resolved on disk and compared, since a link cannot be seen
 * in the text. A refusal fills error and returns an empty path, while success returns the joined
 * path unresolved and leaves error as it was.
 */
#include "engine/core/AssetPath.h"

#include <fmt/format.h>

#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {
// Whether `path` is `folder` itself or lies under it, comparing whole components.
bool Within(const fs::path& folder, const fs::path& path) {
  // With whole components, /a/CarsOld is not inside /a/Cars, although its text begins the same
  // way.
  auto f = folder.begin(), p = path.begin();
  for (; f != folder.end(); ++f, ++p) {
    if (f->empty() && std::next(f) == folder.end()) return true;  // a trailing separator
    if (p == path.end() || *f != *p) return false;
  }
  return true;
}

std::string Shown(std::string_view name) {
  std::string out;
  // Control characters become '?' and at most 80 bytes are shown, so an odd name cannot break up
  // the message.
  for (unsigned char c : name.substr(0, 80)) out += c < 0x20 ? '?' : static_cast<char>(c);
  return out;
}
}  // namespace

fs::path ConfinedPath(const fs::path& folder, std::string_view name, std::string_view extension, std::string& error) {
  auto fail = [&](const char* why) {
    error = fmt::format("the name '{}' {}", Shown(name), why);
    return fs::path();
  };
  if (name.empty()) {
    error = "an empty name";
    return {};
  }
  if (name.find('\0') != std::string_view::npos) return fail("holds a NUL byte");
  const fs::path relative{std::string(name)};
  if (relative.has_root_path() || name.front() == '/') return fail("is absolute; names are relative to their folder");
  for (const fs::path& part : relative)
    if (part == "..") return fail("climbs out of its folder with '..'");

  fs::path joined = folder / relative;
  // Appending with += adds no separator: "Red" becomes "Red.json", where / would make ".json" a
  // file inside Red.
  joined += std::string(extension);
  // Links inside the folder may point anywhere: what counts is where the name really leads.
  std::error_code ec;
  const fs::path realFolder = fs::weakly_canonical(folder, ec);
  if (ec) return fail("cannot be resolved in its folder");
  // The weak form accepts a target that does not exist yet, so a returned path does not prove
  // there is a file.
  const fs::path realTarget = fs::weakly_canonical(joined, ec);
  if (ec) return fail("cannot be resolved in its folder");
  if (!Within(realFolder, realTarget) || realTarget == realFolder) return fail("leads outside its folder");
  return joined;
}

}  // namespace engine

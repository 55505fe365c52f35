#include "engine/audio/AudioClip.h"

#include <cmath>
#include <system_error>

#include "engine/audio/AudioState.h"
#include "engine/core/AssetPath.h"
#include "engine/core/FileRead.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t kMaxLengthsBytes = 1 << 20;

// assets/audio/clips.json: {"click": 0.25, "theme": 92.5}, lengths in seconds.
std::map<std::string, float, std::less<>> ReadLengths(const fs::path& path) {
  std::map<std::string, float, std::less<>> out;
  FileBytes file = ReadFileCapped(path, kMaxLengthsBytes);
  if (file.problem == FileProblem::kMissing) return out;
  if (!file) {
    Log::Error("cannot read the clip lengths: {}", file.error);
    return out;
  }
  nlohmann::json j;
  if (std::string error; !ReadJson(*file.bytes, path.string(), j, error)) {
    Log::Error("cannot read the clip lengths: {}", error);
    return out;
  }
  if (!j.is_object()) {
    Log::Error("{}: expected an object of clip names and lengths in seconds", path.string());
    return out;
  }
  for (auto& [name, value] : j.items()) {
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0) {
      Log::Error("{}: the length of clip '{}' must be a number of seconds, got {}", path.string(), name, value.dump());
      continue;
    }
    out[name] = value.get<float>();
  }
  return out;
}

// The clip's file: any extension but .json, inside the audio folder only.
fs::path FindFile(const fs::path& folder, std::string_view name) {
  std::string why;
  fs::path want = ConfinedPath(folder, name, "", why);
  if (want.empty()) return {};
  std::error_code ec;
  fs::path dir = want.parent_path();
  if (!fs::is_directory(dir, ec)) return {};
  // The stem drops just the last extension, so the name "theme" finds theme.ogg and "a.b" finds
  // a.b.ogg. If several files match, the first one the directory listing yields wins.
  std::string stem = want.filename().string();
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    const fs::path& p = e.path();
    if (p.stem() == stem && p.has_extension() && p.extension() != ".json" && e.is_regular_file(ec)) return p;
  }
  return {};
}

}  // namespace

// A negative, NaN or infinite length becomes 0, so length() is finite and never negative.
AudioClip::AudioClip(std::string name, float length, fs::path file)
    : name_(std::move(name)), length_(std::isfinite(length) && length > 0 ? length : 0), file_(std::move(file)) {}

AudioClipPtr AudioClip::Create(std::string name, float length) {
  return std::make_shared<AudioClip>(std::move(name), length);
}

AudioClipPtr AudioClip::Load(std::string_view name) {
  if (name.empty()) {
    Log::Error("AudioClip.Load: a clip needs a name");
    return nullptr;
  }
  AudioState& s = AudioStateOf();
  if (auto it = s.clips.find(name); it != s.clips.end()) return it->second;
  fs::path folder = SceneManager::AssetsRoot() / "audio";
  if (std::string why; ConfinedPath(folder, name, "", why).empty()) {
    // Once per name: the silent clip is kept under it.
    Log::Error("AudioClip.Load: {}; the clip stays silent", why);
    auto silent = std::make_shared<AudioClip>(std::string(name), 0.0f, fs::path());
    s.clips.emplace(std::string(name), silent);
    return silent;
  }
  // Read once, on the first load that gets this far, and kept with the state; a later edit of
  // clips.json is not seen by the same state.
  if (!s.lengths) s.lengths = ReadLengths(folder / "clips.json");
  float length = kDefaultLength;
  if (auto it = s.lengths->find(name); it != s.lengths->end()) length = it->second;
  auto clip = std::make_shared<AudioClip>(std::string(name), length, FindFile(folder, name));
  s.clips.emplace(std::string(name), clip);
  return clip;
}

bool FieldCodec<AudioClipPtr>::Read(const nlohmann::json& j, AudioClipPtr& v, FieldContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return true;
  }
  if (!j.is_string() || j.get<std::string>().empty())
    return ctx.Fail("expected a clip name or null, got " + Excerpt(j));
  // Tested before Load, which would answer a refused name with a silent clip and so hide the
  // mistake from whoever reads the scene file.
  if (std::string why; ConfinedPath(SceneManager::AssetsRoot() / "audio", j.get_ref<const std::string&>(), "", why).empty())
    return ctx.Fail("not a clip of the audio folder: " + why);
  v = AudioClip::Load(j.get<std::string>());
  return true;
}

}  // namespace engine

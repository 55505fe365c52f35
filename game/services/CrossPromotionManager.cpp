#include "game/services/CrossPromotionManager.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Statics.h"
#include "engine/device/Device.h"
#include "engine/net/WebRequest.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/JavaBridge.h"
#include "game/services/MyTime.h"
#include "game/services/ServiceConfig.h"

namespace Orbelt::CrossPromotion {

using engine::Log;
using engine::Prefs;

engine::Ref<CrossPromotionManager> CrossPromotionManager::instance;
static const bool kResetInstance =
    (engine::RunStatics::Register([] { CrossPromotionManager::instance.Reset(); }), true);

namespace {

// These numbers index kNames and kKeys and select the case in MediumOf, so all of them must keep
// the same order.
enum Which { kIcon = 0, kVideo = 1, kBanner = 2 };
constexpr const char* kNames[] = {"icon", "video", "banner"};
// The rotations are stored under these keys; after renaming one, SetUpMedium finds nothing and
// restarts that rotation at the first app.
constexpr const char* kKeys[] = {"CrossIconInfo", "CrossVideoInfo", "CrossBannerInfo"};

// An absent key reads as 0, so a switch is off until 1 has been stored.
bool Switch(const char* key) { return Prefs::GetInt(key, 0) == 1; }
void SetSwitch(const char* key, bool v) { Prefs::SetInt(key, v ? 1 : 0); }

// Depends on the bytes alone, so an address gives the same number in every run; CacheFileName
// needs that to find files saved earlier.
uint64_t Fnv1a(std::string_view s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Keeps letters, digits and . _ - ~ and writes any other byte as % with two upper-case hex digits:
// "a b&c" becomes "a%20b%26c". Reading the bytes as unsigned char matters, because isalnum is
// undefined for the negative values a plain char may hold.
std::string PercentEncode(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '.' || c == '_' || c == '-' || c == '~') out += static_cast<char>(c);
    else out += fmt::format("%{:02X}", c);
  }
  return out;
}

// Callers choose the size limit to suit the content; the timeouts are the same for all downloads.
engine::net::HttpOptions Options(size_t maxBytes) {
  engine::net::HttpOptions o;
  o.connectTimeout = 10;
  o.timeout = 60;
  o.maxBytes = maxBytes;
  return o;
}

}  // namespace

// Borrowed pointers into the manager's own members, built afresh for each call. Writing through
// map or info changes the manager itself, and a Medium must not outlive it.
struct CrossPromotionManager::Medium {
  const char* name;
  const char* key;
  CrossMap* map;
  CrossInfo* info;
  const std::string* config;
};

// Any number other than kIcon and kVideo selects the banner.
CrossPromotionManager::Medium CrossPromotionManager::MediumOf(int which) {
  switch (which) {
    case kIcon: return {kNames[0], kKeys[0], &CrossIcons, &CurrentCrossIconInfo, &iconConfigStr};
    case kVideo: return {kNames[1], kKeys[1], &CrossVideos, &CurrentCrossVideoInfo, &videoConfigStr};
    default: return {kNames[2], kKeys[2], &CrossBanners, &CurrentCrossBannerInfo, &bannerConfigStr};
  }
}

// ---------------------------------------------------------------- the stored state

std::string CrossPromotionManager::CrossInfo::ToJson() const {
  // FromJson demands exactly these member names. Renaming one on one side only makes stored
  // rotations unreadable, and they start anew.
  nlohmann::ordered_json j;
  j["crossApp"] = crossApp;
  j["indexContent"] = indexContent;
  j["indexCross"] = indexCross;
  j["contentUrl"] = contentUrl;
  j["countCross"] = countCross;
  j["countContent"] = countContent;
  return j.dump();
}

std::optional<CrossPromotionManager::CrossInfo> CrossPromotionManager::CrossInfo::FromJson(std::string_view text) {
  if (text.size() > kMaxConfigBytes) return std::nullopt;
  nlohmann::json j;
  std::string why;
  if (!engine::ReadJson(text, "stored cross-promotion state", j, why) || !j.is_object()) return std::nullopt;
  auto str = [&](const char* k, std::string& out) {
    if (!j.contains(k) || !j[k].is_string()) return false;
    out = j[k].get<std::string>();
    return true;
  };
  // The range is tested on the 64-bit value before narrowing, so 5000000000 is refused instead of
  // wrapping into a plausible int. Refusing negatives also lets SetUpMedium check only the upper
  // bound before it uses an index.
  auto num = [&](const char* k, int& out) {
    if (!j.contains(k) || !j[k].is_number_integer()) return false;
    auto v = j[k].get<int64_t>();
    if (v < 0 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
  };
  CrossInfo c;
  if (!str("crossApp", c.crossApp) || !num("indexContent", c.indexContent) || !num("indexCross", c.indexCross) ||
      !str("contentUrl", c.contentUrl) || !num("countCross", c.countCross) || !num("countContent", c.countContent))
    return std::nullopt;
  return c;
}

// One malformed entry rejects the whole text, not just its app, so a rotation never runs on part
// of a configuration.
std::optional<CrossMap> CrossPromotionManager::ParseConfig(std::string_view text, std::string& why) {
  if (text.size() > kMaxConfigBytes) {
    why = fmt::format("larger than {} bytes", kMaxConfigBytes);
    return std::nullopt;
  }
  // ordered_json keeps the apps in the order of the text. Plain json would sort them by package id
  // and so change which app a stored index means.
  nlohmann::ordered_json j;
  if (!engine::ReadJson(text, "configuration", j, why)) return std::nullopt;
  if (!j.is_object()) {
    why = "not a JSON object";
    return std::nullopt;
  }
  // Counts the apps before those without media are dropped: 101 apps are refused even when some of
  // their lists are empty.
  if (j.size() > kMaxApps) {
    why = fmt::format("more than {} apps", kMaxApps);
    return std::nullopt;
  }
  CrossMap out;
  for (auto& [app, media] : j.items()) {
    if (app.empty()) {
      why = "an app without a package id";
      return std::nullopt;
    }
    if (!media.is_array()) {
      why = fmt::format("the media of '{}' are not a list", app);
      return std::nullopt;
    }
    if (media.size() > kMaxMediaPerApp) {
      why = fmt::format("'{}' has more than {} media", app, kMaxMediaPerApp);
      return std::nullopt;
    }
    std::vector<std::string> urls;
    for (auto& m : media) {
      if (!m.is_string()) {
        why = fmt::format("a medium of '{}' is not an address", app);
        return std::nullopt;
      }
      urls.push_back(m.get<std::string>());
    }
    // Keeps the invariant that each app in the result has at least one address, which is why
    // SetUpMedium and NextByClick may take element 0 unchecked. Later apps move up: with lists of
    // 2, 0 and 1 addresses, the third app gets index 1.
    if (!urls.empty()) out.emplace_back(app, std::move(urls));
  }
  return out;
}

std::optional<std::string> CrossPromotionManager::GetKey(const CrossMap& apps, int index) {
  if (index < 0 || static_cast<size_t>(index) >= apps.size()) return std::nullopt;
  return apps[static_cast<size_t>(index)].first;
}

// ---------------------------------------------------------------- set-up and rotation

void CrossPromotionManager::Reflect(engine::TypeBuilder<CrossPromotionManager>& t) {
  t.Field("EnableCrossPromotion", &CrossPromotionManager::EnableCrossPromotion)
      .Field("iconConfigStr", &CrossPromotionManager::iconConfigStr)
      .Field("videoConfigStr", &CrossPromotionManager::videoConfigStr)
      .Field("bannerConfigStr", &CrossPromotionManager::bannerConfigStr)
      .Handler("SetUp", &CrossPromotionManager::SetUp)
      .Handler("NextCrossIconByClick", &CrossPromotionManager::NextCrossIconByClick)
      .Handler("NextCrossVideoByClick", &CrossPromotionManager::NextCrossVideoByClick)
      .Handler("NextCrossBannerByClick", &CrossPromotionManager::NextCrossBannerByClick);
}

void CrossPromotionManager::Awake() {
  // A second manager destroys its whole object and returns before it touches any configuration, so
  // the first one's rotations carry on across scene changes.
  if (instance && instance.get() != this) {
    Log::Error("Destroy Cross");
    engine::Destroy(&gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(&gameObject());
  // The scene's configuration when it has one, else the service configuration's.
  if (iconConfigStr.empty()) iconConfigStr = ServiceConfig::crossIconConfig();
  if (videoConfigStr.empty()) videoConfigStr = ServiceConfig::crossVideoConfig();
  if (bannerConfigStr.empty()) bannerConfigStr = ServiceConfig::crossBannerConfig();
}

void CrossPromotionManager::SetUp() {
  for (int which : {kIcon, kVideo, kBanner}) SetUpMedium(which);
}

// Each medium is parsed and restored on its own, so an unusable video configuration leaves icons
// and banners working.
void CrossPromotionManager::SetUpMedium(int which) {
  Medium m = MediumOf(which);
  std::string why;
  if (auto parsed = ParseConfig(*m.config, why)) {
    *m.map = std::move(*parsed);
  } else {
    Log::Error("CrossPromotion: the {} configuration is unusable ({}); no {} is promoted", m.name, why, m.name);
    m.map->clear();
  }
  *m.info = CrossInfo();
  // The current info is already blank here, so the URL getters return empty text. The stored state
  // is left in place, and a later configuration that fits it can resume the rotation.
  if (m.map->empty()) return;  // nothing to rotate through

  const CrossMap& apps = *m.map;
  // Without a MyTime instance the day counts as unchanged. MyTime must have set its flag before
  // SetUp runs, or the daily step is missed.
  bool newDay = MyTime::instance && MyTime::instance->isFirstLoginNewDay;
  std::optional<CrossInfo> stored;
  if (Prefs::HasKey(m.key)) {
    stored = CrossInfo::FromJson(Prefs::GetString(m.key));
    if (!stored) Log::Warning("CrossPromotion: the stored {} rotation is unreadable; it starts anew", m.name);
  }
  // The stored state must still describe this configuration: same app count, an app and medium
  // that exist where it says.
  if (stored) {
    const CrossInfo& s = *stored;
    // The order of these tests protects the look-up: countCross must equal the number of apps and
    // indexCross must lie below it before apps is indexed. A state saved with 3 apps fails at the
    // first test once the configuration has 4.
    bool fits = s.countCross == static_cast<int>(apps.size()) && s.indexCross < s.countCross &&
                apps[static_cast<size_t>(s.indexCross)].first == s.crossApp;
    if (fits) {
      const auto& media = apps[static_cast<size_t>(s.indexCross)].second;
      // Comparing the address as well catches a list that was edited but kept its length.
      fits = s.countContent == static_cast<int>(media.size()) && s.indexContent < s.countContent &&
             media[static_cast<size_t>(s.indexContent)] == s.contentUrl;
    }
    if (!fits) {
      Log::Warning("CrossPromotion: the stored {} rotation no longer fits the configuration; it starts anew", m.name);
      stored.reset();
    }
  }
  if (stored) {
    *m.info = *stored;
    // Only a restored rotation takes the daily step; a fresh one begins at its first medium even
    // on a new day. NextByDay saves the new position, and each further SetUp while the flag is set
    // advances again.
    if (newDay) NextByDay(which);
  } else {
    CrossInfo& c = *m.info;
    c.crossApp = apps[0].first;
    c.contentUrl = apps[0].second[0];
    c.countContent = static_cast<int>(apps[0].second.size());
    c.countCross = static_cast<int>(apps.size());
    c.indexContent = 0;
    c.indexCross = 0;
    Prefs::SetString(m.key, c.ToJson());
  }
  // Comes last because the daily step may have changed the address. Videos are not fetched here;
  // GetVideo does that on request.
  if (which != kVideo) DownloadPicture(which);
}

// Moves through one app's media before going on to the next app. With lists of 2 and 1 addresses,
// the daily positions (app, medium) run (0,0), (0,1), (1,0) and back to (0,0).
void CrossPromotionManager::NextByDay(int which) {
  Medium m = MediumOf(which);
  CrossInfo& c = *m.info;
  if (m.map->empty()) return;
  // The next index is checked against the actual list as well as the saved count, so a count that
  // disagrees with the map cannot lead past the end.
  if (c.indexContent + 1 < c.countContent && c.indexCross < static_cast<int>(m.map->size()) &&
      c.indexContent + 1 < static_cast<int>((*m.map)[static_cast<size_t>(c.indexCross)].second.size())) {
    c.indexContent += 1;
    c.contentUrl = (*m.map)[static_cast<size_t>(c.indexCross)].second[static_cast<size_t>(c.indexContent)];
    Prefs::SetString(m.key, c.ToJson());
    return;
  }
  NextByClick(which);
}

// Skips whatever media the current app has left and goes to the first medium of the next app.
// After the last app it wraps: with 3 apps, index 2 is followed by 0. A single app simply returns
// to its first medium.
void CrossPromotionManager::NextByClick(int which) {
  Medium m = MediumOf(which);
  CrossInfo& c = *m.info;
  const CrossMap& apps = *m.map;
  if (apps.empty()) return;
  c.countCross = static_cast<int>(apps.size());
  c.indexContent = 0;
  c.indexCross = c.indexCross + 1 >= c.countCross ? 0 : c.indexCross + 1;
  // The dereference holds because apps is not empty and the line above keeps the index below its
  // size.
  c.crossApp = *GetKey(apps, c.indexCross);
  const auto& media = apps[static_cast<size_t>(c.indexCross)].second;
  c.contentUrl = media[0];
  c.countContent = static_cast<int>(media.size());
  Prefs::SetString(m.key, c.ToJson());
}

void CrossPromotionManager::NextCrossIconByDay() { NextByDay(kIcon); }
void CrossPromotionManager::NextCrossVideoByDay() { NextByDay(kVideo); }
void CrossPromotionManager::NextCrossBannerByDay() { NextByDay(kBanner); }
void CrossPromotionManager::NextCrossIconByClick() { NextByClick(kIcon); }
void CrossPromotionManager::NextCrossVideoByClick() { NextByClick(kVideo); }
void CrossPromotionManager::NextCrossBannerByClick() { NextByClick(kBanner); }

// Before SetUp, or with no usable video configuration, the package id is empty and the address
// ends in "?id=".
std::string CrossPromotionManager::GetCurrentUrlStoreCrossAppByVideo() const {
  // The package id comes from outside: it goes into the query encoded.
  return ServiceConfig::storeAppDetailsUrl() + "?id=" + PercentEncode(CurrentCrossVideoInfo.crossApp);
}

bool CrossPromotionManager::CheckAppInstallation(const std::string& bundleId) {
  engine::JavaObject activity = engine::JavaBridge::CurrentActivity();
  if (!activity) {
    Log::Error("CrossPromotion: no activity to ask for '{}'", bundleId);
    return false;
  }
  engine::JavaObject pm = engine::JavaBridge::Call(activity, "getPackageManager");
  if (!pm) return false;
  // Android returns no launch intent for a package that is absent, but also for one without a
  // launchable activity, so false covers both cases.
  return static_cast<bool>(engine::JavaBridge::Call(pm, "getLaunchIntentForPackage", {bundleId}));
}

// ---------------------------------------------------------------- downloads

void CrossPromotionManager::DownloadPicture(int which) {
  engine::RoutineHandle& running = which == kIcon ? iconDownload_ : bannerDownload_;
  if (running) StopCoroutine(running);
  Medium m = MediumOf(which);
  std::string url = m.info->contentUrl;
  running = GetImage(
      url, [this, which](std::shared_ptr<engine::RgbaImage> picture) {
        (which == kIcon ? appIcon : appBanner) = std::move(picture);
      },
      std::string(m.name) + " picture");
}

engine::RoutineHandle CrossPromotionManager::GetImage(std::string url,
                                                      std::function<void(std::shared_ptr<engine::RgbaImage>)> callback,
                                                      std::string what) {
  return StartCoroutine(ImageRoutine(std::move(url), std::move(what), std::move(callback)));
}
engine::RoutineHandle CrossPromotionManager::GetText(std::string url, std::function<void(std::string)> callback,
                                                     std::string what) {
  return StartCoroutine(TextRoutine(std::move(url), std::move(what), std::move(callback)));
}
engine::RoutineHandle CrossPromotionManager::GetBytes(std::string url, std::function<void(std::vector<uint8_t>)> callback,
                                                      std::string what) {
  return StartCoroutine(BytesRoutine(std::move(url), std::move(what), kMaxVideoBytes, std::move(callback)));
}
engine::RoutineHandle CrossPromotionManager::GetVideo(std::string url, std::function<void(std::string)> callback,
                                                      std::string what) {
  return StartCoroutine(VideoRoutine(std::move(url), std::move(what), std::move(callback)));
}

namespace {
// A download that did not come: what, from where, and why ("HTTP/1.1 500", "Could not resolve host").
void LogFailedFetch(std::string_view what, std::string_view url, const engine::net::WebRequest& request) {
  Log::Error("CrossPromotion: cannot fetch the {} {}: {}", what, url, request.error());
}
}  // namespace

engine::Routine CrossPromotionManager::ImageRoutine(std::string url, std::string what,
                                                    std::function<void(std::shared_ptr<engine::RgbaImage>)> callback) {
  if (url.empty()) co_return;
  engine::net::WebRequestPtr request = engine::net::WebRequest::Get(url, Options(kMaxPictureBytes));
  co_await request;
  if (!request->succeeded()) {
    LogFailedFetch(what, url, *request);
    co_return;
  }
  std::string why;
  auto picture = engine::DecodePicture(request->data(), why);
  if (!picture) {
    Log::Error("CrossPromotion: {} is no picture: {}", url, why);
    co_return;
  }
  if (callback) callback(std::make_shared<engine::RgbaImage>(std::move(*picture)));
}

engine::Routine CrossPromotionManager::TextRoutine(std::string url, std::string what,
                                                   std::function<void(std::string)> callback) {
  engine::net::WebRequestPtr request = engine::net::WebRequest::Get(url, Options(kMaxConfigBytes));
  co_await request;
  if (!request->succeeded()) {
    LogFailedFetch(what, url, *request);
    co_return;
  }
  if (callback) callback(request->text());
}

engine::Routine CrossPromotionManager::BytesRoutine(std::string url, std::string what, size_t maxBytes,
                                                    std::function<void(std::vector<uint8_t>)> callback) {
  engine::net::WebRequestPtr request = engine::net::WebRequest::Get(url, Options(maxBytes));
  co_await request;
  if (!request->succeeded()) {
    LogFailedFetch(what, url, *request);
    co_return;
  }
  if (callback) callback(request->data());
}

std::filesystem::path CrossPromotionManager::CacheFolder() {
  return engine::Application::persistentDataPath() / "cross_promotion";
}

std::optional<std::string> CrossPromotionManager::CacheFileName(std::string_view url) {
  // The query and fragment are cut off only to find the file's name. The hash below covers the
  // full address, so the same path with ?v=1 and ?v=2 gets two cache files.
  std::string_view path = url.substr(0, url.find_first_of("?#"));
  size_t scheme = path.find("://");
  if (scheme == std::string_view::npos) return std::nullopt;
  std::string_view rest = path.substr(scheme + 3);
  size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return std::nullopt;  // a bare host names no file
  std::string_view last = rest.substr(rest.rfind('/') + 1);
  // An address ending in a slash, or in a dot segment, names no file.
  if (last.empty() || last == "." || last == "..") return std::nullopt;
  std::string name = fmt::format("{:016x}", Fnv1a(url));
  size_t dot = last.rfind('.');
  // Only 1 to 5 letters or digits count as an extension, so nothing else from the address enters
  // the file name. "Clip.MP4" adds ".mp4"; "clip" and ".mp4" add nothing, the latter because its
  // dot comes first.
  if (dot != std::string_view::npos && dot > 0) {
    std::string_view ext = last.substr(dot + 1);
    bool plain = !ext.empty() && ext.size() <= 5;
    for (char ch : ext) plain = plain && std::isalnum(static_cast<unsigned char>(ch));
    if (plain) {
      name += '.';
      for (char ch : ext) name += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
  }
  return name;
}

engine::Routine CrossPromotionManager::VideoRoutine(std::string url, std::string what,
                                                    std::function<void(std::string)> callback) {
  auto name = CacheFileName(url);
  if (!name) {
    Log::Error("CrossPromotion: the {} address '{}' names no file; nothing is cached", what, url);
    co_return;
  }
  std::filesystem::path folder = CacheFolder();
  std::filesystem::path path = folder / *name;
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) {
    if (callback) callback(path.string());
    co_return;
  }
  engine::net::WebRequestPtr request = engine::net::WebRequest::Get(url, Options(kMaxVideoBytes));
  co_await request;
  if (!request->succeeded()) {
    LogFailedFetch(what, url, *request);
    co_return;
  }
  std::filesystem::create_directories(folder, ec);
  // Written beside its place and renamed, so a cut-off write never leaves a file that looks cached.
  std::filesystem::path temp = folder / fmt::format("{}.part-{:08x}", *name, std::random_device{}());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(request->data().data()), static_cast<std::streamsize>(request->data().size()));
    out.close();
    if (!out) {
      Log::Error("CrossPromotion: cannot write {}", temp.string());
      std::filesystem::remove(temp, ec);
      co_return;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    Log::Error("CrossPromotion: cannot keep {}: {}", path.string(), ec.message());
    std::filesystem::remove(temp, ec);
    co_return;
  }
  if (callback) callback(path.string());
}

// ---------------------------------------------------------------- switches

bool CrossPromotionManager::EnableVideoOnStart() const { return Switch("EnableVideoOnStart"); }
// Setter and getter must use the same key text. The value is read from Prefs on each query, so a
// change takes effect at the next one without another SetUp.
void CrossPromotionManager::SetEnableVideoOnStart(bool v) { SetSwitch("EnableVideoOnStart", v); }
bool CrossPromotionManager::EnableVideoOnEndgame() const { return Switch("EnableVideoOnEndgame"); }
void CrossPromotionManager::SetEnableVideoOnEndgame(bool v) { SetSwitch("EnableVideoOnEndgame", v); }
bool CrossPromotionManager::EnableIconOnMenu() const { return Switch("EnableIconOnMenu"); }
void CrossPromotionManager::SetEnableIconOnMenu(bool v) { SetSwitch("EnableIconOnMenu", v); }
bool CrossPromotionManager::EnableIconOnEndgame() const { return Switch("EnableIconOnEndgame"); }
void CrossPromotionManager::SetEnableIconOnEndgame(bool v) { SetSwitch("EnableIconOnEndgame", v); }
bool CrossPromotionManager::EnableBannerOnSetting() const { return Switch("EnableBannerOnSetting"); }
void CrossPromotionManager::SetEnableBannerOnSetting(bool v) { SetSwitch("EnableBannerOnSetting", v); }
bool CrossPromotionManager::EnableBannerOnEndGame() const { return Switch("EnableBannerOnEndGame"); }
void CrossPromotionManager::SetEnableBannerOnEndGame(bool v) { SetSwitch("EnableBannerOnEndGame", v); }

}  // namespace Orbelt::CrossPromotion

#include "game/services/ServiceConfig.h"

#include <fmt/format.h>

#include <cctype>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/FileRead.h"
#include "engine/core/JsonRead.h"
#include "game/services/CommunityLinks.h"

namespace {

struct Values {
  std::vector<std::string> timeHosts = {"www.google.com", "www.microsoft.com", "www.apple.com", "www.cloudflare.com",
                                        "www.wikipedia.org"};
  std::string icon = "{}", video = "{}", banner = "{}";
  std::string store = "https://play.google.com/store/apps/details";
  std::string packageId;
  std::map<std::string, std::string, std::less<>> links;
};
// Built on first use, so callers in other static initialisers also find the defaults in place.
Values& V() {
  static Values v;
  return v;
}

// 1 << 20 is 1,048,576 bytes; a text of exactly that size still passes.
constexpr size_t kMaxFileBytes = 1u << 20;

}  // namespace

const std::vector<std::string>& ServiceConfig::timeHosts() { return V().timeHosts; }
void ServiceConfig::SetTimeHosts(std::vector<std::string> hosts) { V().timeHosts = std::move(hosts); }
const std::string& ServiceConfig::crossIconConfig() { return V().icon; }
const std::string& ServiceConfig::crossVideoConfig() { return V().video; }
const std::string& ServiceConfig::crossBannerConfig() { return V().banner; }
const std::string& ServiceConfig::storeAppDetailsUrl() { return V().store; }
void ServiceConfig::SetCrossConfig(std::string icon, std::string video, std::string banner) {
  V().icon = std::move(icon);
  V().video = std::move(video);
  V().banner = std::move(banner);
}
void ServiceConfig::Reset() { V() = Values(); }

const std::string& ServiceConfig::packageId() { return V().packageId; }

// A reference to a found entry points into the map, so copy it if it must outlive the next Parse
// or Reset.
const std::string& ServiceConfig::link(const std::string& name) {
  static const std::string none;
  auto it = V().links.find(name);
  return it == V().links.end() ? none : it->second;
}

std::string ServiceConfig::StorePage(const std::string& package) {
  if (package.empty()) return {};
  // A package id is letters, digits, '.' and '_'; anything else is escaped so it stays one query value.
  std::string id;
  // unsigned char keeps bytes above 127 non-negative, as std::isalnum requires and the two-digit
  // hex needs: a space becomes %20, and the two UTF-8 bytes of é become %C3%A9.
  for (unsigned char c : package) {
    if (std::isalnum(c) || c == '.' || c == '_' || c == '-')
      id += static_cast<char>(c);
    else
      id += fmt::format("%{:02X}", c);
  }
  // A base that already has a query is extended with "&id=": one ending in "details?hl=en" gives
  // "details?hl=en&id=com.demo".
  const std::string& base = storeAppDetailsUrl();
  return base + (base.find('?') == std::string::npos ? "?id=" : "&id=") + id;
}

bool ServiceConfig::CanOpen(std::string_view url, std::string& why) {
  // The store's own pages use the scheme of its page address (market://details?id=...).
  const std::string_view storePage = NuskMobileAds::CommunityLinks::kStorePage;
  const std::string_view storeScheme = storePage.substr(0, storePage.find(':'));
  size_t colon = url.find(':');
  std::string scheme;
  if (colon != std::string_view::npos)
    for (char c : url.substr(0, colon)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "http" && scheme != "https" && scheme != storeScheme) {
    why = fmt::format("only http, https and {} addresses are opened", storeScheme);
    return false;
  }
  std::string_view rest = url.substr(colon + 1);
  if (!rest.starts_with("//") || rest.size() == 2) {
    why = "the address names no page";
    return false;
  }
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) {
      why = "the address holds a blank or a control character";
      return false;
    }
  return true;
}

bool ServiceConfig::Load(const std::filesystem::path& file, std::string& error) {
  engine::FileBytes read = engine::ReadFileCapped(file, kMaxFileBytes);
  if (!read) {
    error = read.problem == engine::FileProblem::kTooBig
                ? read.error
                : fmt::format("{}: cannot open the service configuration: {}", file.string(), read.reason);
    return false;
  }
  return Parse(*read.bytes, file.string(), error);
}

bool ServiceConfig::Parse(std::string_view text, const std::string& origin, std::string& error) {
  if (text.size() > kMaxFileBytes) {
    error = fmt::format("{}: larger than {} bytes", origin, kMaxFileBytes);
    return false;
  }
  // Ordered: the cross-promotion apps rotate in the order the file lists them.
  nlohmann::ordered_json j;
  if (!engine::ReadJson(text, origin, j, error)) return false;
  if (!j.is_object()) {
    error = fmt::format("{}: not a JSON object", origin);
    return false;
  }
  // Starts from the built-in values, so a key the text omits gets its default, not the value
  // loaded before.
  Values v;
  if (j.contains("timeHosts")) {
    const auto& h = j["timeHosts"];
    if (!h.is_array() || h.empty()) {
      error = fmt::format("{}: \"timeHosts\" must be a list of host names", origin);
      return false;
    }
    // The list replaces the built-in hosts: two entries give two hosts, not seven.
    v.timeHosts.clear();
    for (const auto& e : h) {
      if (!e.is_string() || e.get<std::string>().empty()) {
        error = fmt::format("{}: \"timeHosts\" holds something that is not a host name", origin);
        return false;
      }
      v.timeHosts.push_back(e.get<std::string>());
    }
  }
  if (j.contains("crossPromotion")) {
    const auto& c = j["crossPromotion"];
    if (!c.is_object()) {
      error = fmt::format("{}: \"crossPromotion\" must be an object", origin);
      return false;
    }
    // Each medium is kept as JSON text, and one that is absent stays "{}".
    for (auto [key, target] : {std::pair{"icon", &v.icon}, std::pair{"video", &v.video}, std::pair{"banner", &v.banner}}) {
      if (!c.contains(key)) continue;
      if (!c[key].is_object()) {
        error = fmt::format("{}: \"crossPromotion\".\"{}\" must be an object", origin, key);
        return false;
      }
      *target = c[key].dump();
    }
    if (c.contains("storeAppDetails")) {
      if (!c["storeAppDetails"].is_string()) {
        error = fmt::format("{}: \"crossPromotion\".\"storeAppDetails\" must be an address", origin);
        return false;
      }
      v.store = c["storeAppDetails"].get<std::string>();
    }
  }
  if (j.contains("packageId")) {
    const auto& id = j["packageId"];
    if (!id.is_string() || id.get<std::string>().empty()) {
      error = fmt::format("{}: \"packageId\" must be the app's package id", origin);
      return false;
    }
    v.packageId = id.get<std::string>();
  }
  if (j.contains("links")) {
    const auto& links = j["links"];
    if (!links.is_object()) {
      error = fmt::format("{}: \"links\" must be an object of page addresses", origin);
      return false;
    }
    // An empty address is accepted, and link() then returns the same as for an unknown name.
    for (const auto& [name, address] : links.items()) {
      if (!address.is_string()) {
        error = fmt::format("{}: \"links\".\"{}\" must be an address", origin, name);
        return false;
      }
      v.links[name] = address.get<std::string>();
    }
  }
  V() = std::move(v);
  return true;
}

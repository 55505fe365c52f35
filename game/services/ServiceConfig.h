// Where the services reach the web: the trusted-time hosts, the cross-promotion media, the app's
// package id and the outside pages the menus link to, read from assets/config/services.json. The
// command line may replace the hosts, so tests point the game at servers of their own.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class ServiceConfig {
 public:
  // Host names ("www.example.com") or whole addresses ("http://127.0.0.1:8080"), tried in order.
  static const std::vector<std::string>& timeHosts();
  static void SetTimeHosts(std::vector<std::string> hosts);
  // Cross-promotion: per medium a JSON object of package id -> list of media addresses.
  static const std::string& crossIconConfig();
  static const std::string& crossVideoConfig();
  static const std::string& crossBannerConfig();
  static const std::string& storeAppDetailsUrl();
  static void SetCrossConfig(std::string icon, std::string video, std::string banner);

  // The app's package id on the store ("packageId"); empty when the file names none.
  static const std::string& packageId();
  // The pages of "links" by name ("privacyPolicy", "videoChannel", ...); empty for a name it lacks.
  static const std::string& link(const std::string& name);
  // The store's details page of a package: storeAppDetailsUrl() with the query "id"; empty for no package.
  static std::string StorePage(const std::string& package);

  // Whether the device may be asked to open the address: http, https and the store's own scheme
  // (market://) only, with something after "//" and no blanks or control characters. When not,
  // `why` says what is wrong.
  static bool CanOpen(std::string_view url, std::string& why);

  // Reads the file; on any fault one error and the built-in values stay.
  static bool Load(const std::filesystem::path& file, std::string& error);
  // The same for a text; `origin` names it in the error.
  static bool Parse(std::string_view text, const std::string& origin, std::string& error);
  static void Reset();
};

// Where the services reach the web: the trusted-time hosts and the cross-promotion media, read
// from assets/config/services.json. The command line may replace the hosts, so tests point the
// game at servers of their own.
#pragma once
#include <filesystem>
#include <string>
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

  // Reads the file; on any fault one error and the built-in values stay.
  static bool Load(const std::filesystem::path& file, std::string& error);
  static void Reset();
};

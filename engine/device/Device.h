// The app and device services the game asks of the phone: screen, quit, links, identity, data folder.
// Requests that would leave the app (links, quit) are recorded so scripts and tests can see them.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/Clock.h"  // the local wall clock belongs with the device services

namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  static void SetResolution(int width, int height);
  static float dpi();
  // Sleep time-out as the game set it (-1 never sleep, -2 system setting).
  static int sleepTimeout();
  static void SetSleepTimeout(int value);
};

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
 public:
  static void Quit();
  static bool isQuitting();
  static void OpenURL(std::string_view url);
  static const std::vector<std::string>& openedUrls();
  static std::string version();
  // The app's package id; the app sets it from its configuration.
  static std::string identifier();
  static void SetIdentifier(std::string id);
  static std::string productName();
  static const std::filesystem::path& persistentDataPath();
  static void SetPersistentDataPath(const std::filesystem::path& path);
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static NetworkReachability internetReachability();
  static void SetInternetReachability(NetworkReachability r);
};

class SystemInfo {
 public:
  static std::string deviceUniqueIdentifier();
  static void SetDeviceUniqueIdentifier(std::string id);
};

}  // namespace engine

/*
 * Answers the game's requests to the phone from plain stored values. Screen, Application and
 * SystemInfo share one DeviceState held by the current engine, and the setters write what the
 * getters return. No link is opened here: OpenURL logs the address and adds it to a list, while
 * Quit passes the request on to the engine.
 */
#include "engine/device/Device.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
struct DeviceState {
  int width = 1920, height = 1080;
  int sleepTimeout = -2;
  int targetFrameRate = -1;
  std::vector<std::string> urls;
  // Only names a folder; nothing in this code creates it.
  std::filesystem::path dataPath = std::filesystem::temp_directory_path() / "drivinggame";
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  std::string deviceId = "0f3c5a1e9b7d4c2a8e6f1b3d5c7a9e0f";
  std::string identifier = "com.drivinggame.citybus";
};
DeviceState& D() { return Engine::Current().Module<DeviceState>(); }
}  // namespace

int Screen::width() { return D().width; }
int Screen::height() { return D().height; }
void Screen::SetResolution(int w, int h) {
  // Sizes are held at 1 or more, so code that divides by them never meets zero: SetResolution(0,
  // 720) stores 1 by 720.
  D().width = w > 0 ? w : 1;
  D().height = h > 0 ? h : 1;
}
float Screen::dpi() { return 440.0f; }
int Screen::sleepTimeout() { return D().sleepTimeout; }
void Screen::SetSleepTimeout(int v) { D().sleepTimeout = v; }

void Application::Quit() {
  Log::Info("Application.Quit");
  Engine::Current().Quit();
}
bool Application::isQuitting() { return Engine::Current().quitRequested(); }
void Application::OpenURL(std::string_view url) {
  Log::Info("OpenURL: {}", url);
  D().urls.emplace_back(url);
}
// Refers to the live list, which grows with later OpenURL calls; copy it to keep a snapshot.
const std::vector<std::string>& Application::openedUrls() { return D().urls; }
std::string Application::version() { return "1.0.0"; }
std::string Application::identifier() { return D().identifier; }
void Application::SetIdentifier(std::string id) {
  // An empty id is ignored and the earlier one stays.
  if (!id.empty()) D().identifier = std::move(id);
}
std::string Application::productName() { return "City Driving"; }
const std::filesystem::path& Application::persistentDataPath() { return D().dataPath; }
void Application::SetPersistentDataPath(const std::filesystem::path& p) { D().dataPath = p; }
int Application::targetFrameRate() { return D().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { D().targetFrameRate = fps; }
NetworkReachability Application::internetReachability() { return D().reachability; }
void Application::SetInternetReachability(NetworkReachability r) { D().reachability = r; }

std::string SystemInfo::deviceUniqueIdentifier() { return D().deviceId; }
void SystemInfo::SetDeviceUniqueIdentifier(std::string id) { D().deviceId = std::move(id); }

}  // namespace engine

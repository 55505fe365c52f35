#include "game/services/ConnectInternetManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Statics.h"
#include "engine/device/Device.h"

namespace Quorvyn {

engine::Ref<ConnectInternetManager> ConnectInternetManager::instance;
static const bool kResetInstance =
    (engine::RunStatics::Register([] { ConnectInternetManager::instance.Reset(); }), true);

namespace {
const char* WifiName(int w) {
  using W = ConnectInternetManager::WifiStatus;
  switch (static_cast<W>(w)) {
    case W::WIFI_STATE_DISABLED: return "WIFI_STATE_DISABLED";
    case W::WIFI_STATE_DISABLING: return "WIFI_STATE_DISABLING";
    case W::WIFI_STATE_UNKNOWN: return "WIFI_STATE_UNKNOWN";
    case W::WIFI_STATE_ENABLING: return "WIFI_STATE_ENABLING";
    case W::WIFI_STATE_ENABLED: return "WIFI_STATE_ENABLED";
  }
  return nullptr;
}
}  // namespace

void ConnectInternetManager::Reflect(engine::TypeBuilder<ConnectInternetManager>& t) {
  t.Handler("Check", &ConnectInternetManager::Check);
}

void ConnectInternetManager::Awake() {
  if (instance && instance.get() != this) {
    engine::Destroy(this);
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(&gameObject());
  StartCoroutine(FirstCheck());
}

engine::Routine ConnectInternetManager::FirstCheck() {
  co_await engine::Wait::Realtime(1.0f);
  if (!isFirst) Check();
}

void ConnectInternetManager::OnApplicationFocus(bool focused) {
  if (!focused || instance.get() != this) return;
  engine::Scene* scene = engine::Engine::Current().activeScene();
  if (scene && scene->buildIndex == 0) return;
  Check();
}

void ConnectInternetManager::Check() {
  if (isFirst && IsInvoking("Check")) CancelInvoke("Check");
  isFirst = true;
  int w = DeviceWifiAndroidRequest();
  bool o = IsOnline();
  const char* name = WifiName(w);
  engine::Log::Info("wifiStatus: {}   isConnecting: {}", name ? std::string(name) : std::to_string(w),
                    o ? "True" : "False");
  if (w != 0 && o) {
    isOnline = true;
    onConnectInternet.Invoke();
  } else {
    isOnline = false;
    onDisconnectInternet.Invoke();
    Invoke([this] { Check(); }, 15.0f, "Check");
  }
}

int ConnectInternetManager::DeviceWifiAndroidRequest() {
  // No OS bridge here: the state a query failure reports, which passes.
  return static_cast<int>(WifiStatus::WIFI_STATE_DISABLED);
}

bool ConnectInternetManager::IsOnline() {
  return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

}  // namespace Quorvyn

#include "game/services/ConnectInternetManager.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/net/Dns.h"
#include "engine/net/WebRequest.h"
#include "engine/services/JavaBridge.h"
#include "game/services/MyTime.h"
#include "game/services/ServiceConfig.h"

namespace Quorvyn {

engine::Ref<ConnectInternetManager> ConnectInternetManager::instance;
// The comma expression yields true, so initialising this constant performs the registration before
// the class is used.
static const bool kResetInstance =
    (engine::RunStatics::Register([] { ConnectInternetManager::instance.Reset(); }), true);

namespace {
// Returns null for a number outside the enum; RunTest then logs the number itself.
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
// The trusted clock's hosts; the configured list itself before the clock exists.
std::string HostName(int index) {
  if (MyTime* clock = MyTime::instance.get()) return clock->GetHostNameOrAddress(index);
  const auto& hosts = ServiceConfig::timeHosts();
  if (hosts.empty()) return {};
  int n = static_cast<int>(hosts.size());
  // Wraps an index of either sign into the list: with 4 hosts, 5 gives 1 and -1 gives 3.
  const std::string& h = hosts[static_cast<size_t>(((index % n) + n) % n)];
  std::string host = engine::net::HostOf(h);
  // An entry from which no host can be extracted is used as written.
  return host.empty() ? h : host;
}

}  // namespace

void ConnectInternetManager::Reflect(engine::TypeBuilder<ConnectInternetManager>& t) {
  t.Handler("Check", &ConnectInternetManager::Check);
}

void ConnectInternetManager::Awake() {
  // A second copy destroys itself before it can replace the instance or start a check.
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
  // Skipped if a focus event or a caller already started a check during the first second.
  if (!isFirst) Check();
}

void ConnectInternetManager::OnApplicationFocus(bool focused) {
  // A duplicate can still receive focus events until its destruction takes effect, hence the
  // instance test.
  if (!focused || instance.get() != this) return;
  engine::Scene* scene = engine::Engine::Current().activeScene();
  if (scene && scene->buildIndex == 0) return;
  Check();
}

bool ConnectInternetManager::isTesting() const { return engine::Engine::Current().IsRoutineRunning(test_); }
bool ConnectInternetManager::isRecheckPending() const { return engine::Engine::Current().IsRoutineRunning(recheck_); }

void ConnectInternetManager::Check() { CheckInternet(nullptr, nullptr); }

void ConnectInternetManager::CheckInternet(std::function<void()> onConnected, std::function<void()> onDisconnect) {
  // A new test makes the waiting re-check redundant; left running, it would later interrupt or
  // repeat this one.
  if (isFirst && isRecheckPending()) StopCoroutine(recheck_);
  // The replaced test is abandoned, so callbacks it had not yet called are not called.
  if (isTesting()) StopCoroutine(test_);
  isFirst = true;
  test_ = StartCoroutine(RunTest(std::move(onConnected), std::move(onDisconnect)));
}

engine::Routine ConnectInternetManager::RunTest(std::function<void()> onConnected, std::function<void()> onDisconnect) {
  int w = DeviceWifiAndroidRequest();
  auto o = std::make_shared<bool>(false);
  // Made before the wait, not inside it: g++ 12 loses a reference of a lambda temporary that stands in a
  // co_await expression, and the shared flag would be freed while the look-ups still hold it.
  engine::Routine lookups = IsOnline([o](bool online) { *o = online; });
  co_await lookups;
  const char* name = WifiName(w);
  engine::Log::Info("wifiStatus: {}   isConnecting: {}", name ? std::string(name) : std::to_string(w),
                    *o ? "True" : "False");
  if (w != 0 && *o) {
    // Set before the callback and the event, so both see the new state. The caller's callback
    // comes first in either branch.
    isOnline = true;
    if (onConnected) onConnected();
    onConnectInternet.Invoke();
  } else {
    isOnline = false;
    if (onDisconnect) onDisconnect();
    onDisconnectInternet.Invoke();
    // Real time: the connection dialog stops game time, and the re-check must still come.
    recheck_ = StartCoroutine(Recheck());
  }
}

engine::Routine ConnectInternetManager::Recheck() {
  co_await engine::Wait::Realtime(kRecheckSeconds);
  Check();
}

int ConnectInternetManager::getAPI_Level() { return engine::JavaBridge::GetStaticInt("android.os.Build$VERSION", "SDK_INT"); }

// Walks from the activity to the Wi-Fi service to its state; a missing object at any step is
// reported as WIFI_STATE_DISABLED.
int ConnectInternetManager::DeviceWifiAndroidRequest() {
  engine::Log::Info("API Level: {}", getAPI_Level());
  engine::JavaObject activity = engine::JavaBridge::CurrentActivity();
  if (!activity) return static_cast<int>(WifiStatus::WIFI_STATE_DISABLED);
  engine::JavaObject wifi = engine::JavaBridge::Call(activity, "getSystemService", {std::string("wifi")});
  if (!wifi) return static_cast<int>(WifiStatus::WIFI_STATE_DISABLED);
  engine::JavaObject state = engine::JavaBridge::Call(wifi, "getWifiState");
  if (!state) return static_cast<int>(WifiStatus::WIFI_STATE_DISABLED);
  return state.number;
}

bool ConnectInternetManager::NetworkConnectionAndroidRequest() {
  engine::JavaObject activity = engine::JavaBridge::CurrentActivity();
  if (!activity) return false;
  engine::JavaObject service = engine::JavaBridge::Call(activity, "getSystemService", {std::string("connectivity")});
  if (!service) return false;
  engine::JavaObject info = engine::JavaBridge::Call(service, "getActiveNetworkInfo");
  if (!info) return false;
  engine::JavaObject connected = engine::JavaBridge::Call(info, "isConnected");
  return connected && connected.number != 0;
}

engine::Routine ConnectInternetManager::IsOnline(std::function<void(bool)> onResult) {
  // Taken once, outside the loop, so all look-ups share one time budget: if the first fails after
  // 2 seconds, the next has kGiveUpSeconds minus 2.
  const float t0 = engine::Time::realtimeSinceStartup();
  bool online = false;
  engine::net::DnsLookupPtr lookup;
  for (int index = 0; index < kMaxLookups; ++index) {
    lookup = engine::net::Dns::Resolve(HostName(index));
    // The wait captures a raw pointer; the lookup variable outside it keeps the object alive while
    // the routine is suspended.
    engine::net::DnsLookup* pending = lookup.get();
    co_await engine::Wait::Until([pending, t0] {
      return pending->isDone || engine::Time::realtimeSinceStartup() - t0 >= kGiveUpSeconds;
    });
    // One resolved host is enough. A quick failure goes on to the next index instead.
    if (lookup->isDone && lookup->succeeded) {
      online = true;
      break;
    }
    if (lookup->isDone) engine::Log::Error("HAhahahahah: {}", lookup->error);
    // Ends the search both when a look-up is still pending at the limit and when one failed after
    // it.
    if (engine::Time::realtimeSinceStartup() - t0 > kGiveUpSeconds || !lookup->isDone) {
      engine::Log::Error("Time Out!");
      break;
    }
  }
  if (onResult) onResult(online);
}

}  // namespace Quorvyn

// Decides whether the device is online and tells its listeners after every test. Tests run 1 s
// (real time) after creation, every 15 s of real time while offline, on regaining focus outside
// the loading scene, and when asked (the connection dialog's "try again"). The name look-ups run
// off the main thread, so a test takes a few frames and a hanging resolver never stalls one.
#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace Quorvyn {

class ConnectInternetManager : public engine::Component {
 public:
  enum class WifiStatus {
    WIFI_STATE_DISABLED = 1,
    WIFI_STATE_DISABLING = 0,
    WIFI_STATE_UNKNOWN = 4,
    WIFI_STATE_ENABLING = 2,
    WIFI_STATE_ENABLED = 3,
  };
  static constexpr int kMaxLookups = 10;
  static constexpr float kGiveUpSeconds = 5;
  static constexpr float kRecheckSeconds = 15;

  static engine::Ref<ConnectInternetManager> instance;

  bool isFirst = false;   // a test has run
  bool isOnline = false;  // result of the last test; false before the first
  engine::Event<> onConnectInternet;
  engine::Event<> onDisconnectInternet;

  static void Reflect(engine::TypeBuilder<ConnectInternetManager>& t);
  void Awake() override;
  void OnApplicationFocus(bool focused) override;

  // Starts one test; its verdict comes on a later frame. A test still running is replaced.
  void Check();
  // The same test; the callbacks run before the events.
  void CheckInternet(std::function<void()> onConnected, std::function<void()> onDisconnect);
  // The Wi-Fi state the OS reports; only "disabling" fails the test. A failed query reads 1.
  int DeviceWifiAndroidRequest();
  // Whether the OS reports an active network that is connected; false when there is none or the
  // query fails.
  bool NetworkConnectionAndroidRequest();
  static int getAPI_Level();
  // The name-resolution test: up to ten look-ups of the trusted clock's hosts, given up 5 s after
  // it began; onResult gets the answer on the main thread.
  engine::Routine IsOnline(std::function<void(bool)> onResult);
  bool isTesting() const;
  bool isRecheckPending() const;

 private:
  engine::Routine FirstCheck();
  engine::Routine RunTest(std::function<void()> onConnected, std::function<void()> onDisconnect);
  engine::Routine Recheck();
  engine::RoutineHandle test_;
  engine::RoutineHandle recheck_;
};

}  // namespace Quorvyn

// Decides whether the device is online and tells its listeners after every test. Tests run 1 s
// (real time) after creation, every 15 s of game time while offline, on regaining focus outside
// the loading scene, and when asked (the connection dialog's "try again").
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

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

  static engine::Ref<ConnectInternetManager> instance;

  bool isFirst = false;   // a test has run
  bool isOnline = false;  // result of the last test; false before the first
  engine::Event<> onConnectInternet;
  engine::Event<> onDisconnectInternet;

  static void Reflect(engine::TypeBuilder<ConnectInternetManager>& t);
  void Awake() override;
  void OnApplicationFocus(bool focused) override;

  void Check();
  // The Wi-Fi state the OS reports; only "disabling" fails the test.
  int DeviceWifiAndroidRequest();
  // The online test proper: whether the device reaches the network.
  bool IsOnline();

 private:
  engine::Routine FirstCheck();
};

}  // namespace Quorvyn

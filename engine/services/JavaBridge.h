// Stand-in for the engine's bridge to the phone OS's objects. It knows only the few classes the
// game touches: the current activity and its application context, "java.lang.String" and
// "android.widget.Toast" (makeText, LENGTH_SHORT/LENGTH_LONG, show), the "wifi" system service's state,
// the "connectivity" system service's active network and whether it is connected,
// the package manager's launch intents and the API level ("android.os.Build$VERSION"."SDK_INT").
// Shown toasts are recorded; the Wi-Fi state, installed packages and API level are scripted.
// Anything else logs one error and yields a null object, as a failed bridge call would.
#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

struct JavaObject {
  std::string className;  // empty: null
  std::string text;       // a string's value, a toast's text
  int number = 0;         // a toast's duration
  explicit operator bool() const { return !className.empty(); }
};

// A plain int or text crosses the bridge as itself; objects by handle.
using JavaArg = std::variant<int, std::string, JavaObject>;

struct ShownToast {
  std::string text;
  int duration = 0;
};

class JavaBridge {
 public:
  static constexpr int kLengthShort = 0, kLengthLong = 1;

  static JavaObject CurrentActivity();  // null while no activity is set (SetActivityAvailable)
  static JavaObject New(std::string_view className, const std::vector<JavaArg>& args);
  static JavaObject Call(const JavaObject& target, std::string_view method, const std::vector<JavaArg>& args = {});
  static JavaObject CallStatic(std::string_view className, std::string_view method,
                               const std::vector<JavaArg>& args);
  static int GetStaticInt(std::string_view className, std::string_view field);

  static void SetActivityAvailable(bool available);  // default true
  static void SetWifiState(int state);              // default 3 (enabled)
  static void SetWifiQueryFails(bool fails);        // the "wifi" service is missing
  static int wifiState();
  static bool wifiQueryFails();
  // The active network the "connectivity" service reports: none, or one that is connected or not
  // (default: a connected one).
  enum class ActiveNetwork { None, Disconnected, Connected };
  static void SetActiveNetwork(ActiveNetwork network);
  static void SetApiLevel(int level);               // default 33
  static void SetInstalledPackages(std::vector<std::string> packages);  // default: none
  static const std::vector<ShownToast>& shownToasts();
};

}  // namespace engine

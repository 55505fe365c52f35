#include "engine/services/JavaBridge.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr std::string_view kActivity = "android.app.Activity";
constexpr std::string_view kContext = "android.content.Context";
constexpr std::string_view kString = "java.lang.String";
constexpr std::string_view kToast = "android.widget.Toast";
constexpr std::string_view kWifi = "android.net.wifi.WifiManager";
constexpr std::string_view kInteger = "java.lang.Integer";
constexpr std::string_view kBoolean = "java.lang.Boolean";
constexpr std::string_view kConnectivity = "android.net.ConnectivityManager";
constexpr std::string_view kNetworkInfo = "android.net.NetworkInfo";
constexpr std::string_view kPackageManager = "android.content.pm.PackageManager";
constexpr std::string_view kIntent = "android.content.Intent";

struct JavaState {
  bool activityAvailable = true;
  std::vector<ShownToast> toasts;
  int wifiState = 3;
  bool wifiFails = false;
  JavaBridge::ActiveNetwork activeNetwork = JavaBridge::ActiveNetwork::Connected;
  int apiLevel = 33;
  std::vector<std::string> packages;
};

JavaState& State() { return Engine::Current().Module<JavaState>(); }

JavaObject Fail(std::string_view what) {
  Log::Error("Java bridge: {}", what);
  return {};
}

// Gives null when the index is past the end, the argument is a plain int or text, or the class
// differs. The result points into args, so it must not outlive that vector.
const JavaObject* ObjectArg(const std::vector<JavaArg>& args, size_t i, std::string_view className) {
  if (i >= args.size()) return nullptr;
  const auto* o = std::get_if<JavaObject>(&args[i]);
  return o && o->className == className ? o : nullptr;
}

}  // namespace

JavaObject JavaBridge::CurrentActivity() {
  // No activity is a scripted condition and not a bridge error, so nothing is logged here; a
  // method called on the null result is what logs.
  if (!State().activityAvailable) return {};
  return JavaObject{std::string(kActivity), "", 0};
}

JavaObject JavaBridge::New(std::string_view className, const std::vector<JavaArg>& args) {
  if (className == kString) {
    if (args.empty()) return JavaObject{std::string(kString), "", 0};
    // Accepts exactly one plain text. A String object or an int as the argument falls through to
    // the error.
    if (const auto* s = std::get_if<std::string>(&args[0]); s && args.size() == 1) return JavaObject{std::string(kString), *s, 0};
  }
  return Fail(fmt::format("no constructor {}({} arguments)", className, args.size()));
}

JavaObject JavaBridge::Call(const JavaObject& target, std::string_view method, const std::vector<JavaArg>& args) {
  if (!target) return Fail(fmt::format("{} called on null", method));
  if (target.className == kActivity && method == "getApplicationContext" && args.empty())
    return JavaObject{std::string(kContext), "", 0};
  if (target.className == kActivity && method == "getSystemService" && args.size() == 1) {
    const auto* name = std::get_if<std::string>(&args[0]);
    if (name && *name == "wifi" && !State().wifiFails) return JavaObject{std::string(kWifi), "", 0};
    if (name && *name == "connectivity") return JavaObject{std::string(kConnectivity), "", 0};
    return Fail(fmt::format("no system service {}", name ? *name : std::string("?")));
  }
  if (target.className == kWifi && method == "getWifiState" && args.empty())
    return JavaObject{std::string(kInteger), "", State().wifiState};
  if (target.className == kConnectivity && method == "getActiveNetworkInfo" && args.empty()) {
    ActiveNetwork n = State().activeNetwork;
    if (n == ActiveNetwork::None) return {};  // no active network: null
    return JavaObject{std::string(kNetworkInfo), "", n == ActiveNetwork::Connected ? 1 : 0};
  }
  if (target.className == kNetworkInfo && method == "isConnected" && args.empty())
    return JavaObject{std::string(kBoolean), "", target.number};
  if (target.className == kActivity && method == "getPackageManager" && args.empty())
    return JavaObject{std::string(kPackageManager), "", 0};
  if (target.className == kPackageManager && method == "getLaunchIntentForPackage" && args.size() == 1) {
    const auto* id = std::get_if<std::string>(&args[0]);
    if (!id) return Fail("getLaunchIntentForPackage needs a package name");
    for (const auto& p : State().packages)
      if (p == *id) return JavaObject{std::string(kIntent), *id, 0};
    return {};  // no launch intent: not installed
  }
  if (target.className == kToast && method == "show" && args.empty()) {
    State().toasts.push_back({target.text, target.number});
    return {};
  }
  return Fail(fmt::format("no method {}.{}", target.className, method));
}

JavaObject JavaBridge::CallStatic(std::string_view className, std::string_view method,
                                  const std::vector<JavaArg>& args) {
  // Class names are compared exactly, with no notion of inheritance: the context must come from
  // getApplicationContext, and passing the activity itself is refused. The message must likewise
  // be a String object made with New, not plain text.
  if (className == kToast && method == "makeText" && args.size() == 3 && ObjectArg(args, 0, kContext)) {
    const auto* text = ObjectArg(args, 1, kString);
    const int* duration = std::get_if<int>(&args[2]);
    if (text && duration && (*duration == kLengthShort || *duration == kLengthLong))
      return JavaObject{std::string(kToast), text->text, *duration};
  }
  return Fail(fmt::format("no static method {}.{} for these arguments", className, method));
}

int JavaBridge::GetStaticInt(std::string_view className, std::string_view field) {
  if (className == kToast && field == "LENGTH_SHORT") return kLengthShort;
  if (className == kToast && field == "LENGTH_LONG") return kLengthLong;
  if (className == "android.os.Build$VERSION" && field == "SDK_INT") return State().apiLevel;
  // Only the log entry is wanted from Fail, as an int cannot be null. The 0 returned equals
  // LENGTH_SHORT, so a caller cannot detect the failure from the value.
  Fail(fmt::format("no static field {}.{}", className, field));
  return 0;
}

void JavaBridge::SetActivityAvailable(bool available) { State().activityAvailable = available; }
void JavaBridge::SetWifiState(int state) { State().wifiState = state; }
void JavaBridge::SetWifiQueryFails(bool fails) { State().wifiFails = fails; }
int JavaBridge::wifiState() { return State().wifiState; }
bool JavaBridge::wifiQueryFails() { return State().wifiFails; }
void JavaBridge::SetActiveNetwork(ActiveNetwork network) { State().activeNetwork = network; }
void JavaBridge::SetApiLevel(int level) { State().apiLevel = level; }
void JavaBridge::SetInstalledPackages(std::vector<std::string> packages) { State().packages = std::move(packages); }
const std::vector<ShownToast>& JavaBridge::shownToasts() { return State().toasts; }

}  // namespace engine

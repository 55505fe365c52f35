/*
 * Drives the Android Toast class through the Java bridge, using the activity captured in Awake;
 * without an activity, a context or a toast object, nothing is shown.
 */
#include "game/services/ToastUtils.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Statics.h"

using engine::JavaBridge;

engine::Ref<ToastUtils> ToastUtils::Instance;
static const bool kResetInstance = (engine::RunStatics::Register([] { ToastUtils::Instance.Reset(); }), true);

void ToastUtils::Reflect(engine::TypeBuilder<ToastUtils>& t) { t.Handler("showToast", &ToastUtils::showToast); }

void ToastUtils::Awake() {
  // Overwrites unconditionally, so with several components the last to wake wins.
  Instance = this;
  currentActivity = JavaBridge::CurrentActivity();
}

void ToastUtils::showToast(std::string text) {
  if (!currentActivity) {
    engine::Log::Error("ToastUtils: no current activity; toast \"{}\" not shown", text);
    return;
  }
  engine::JavaObject context = JavaBridge::Call(currentActivity, "getApplicationContext");
  if (!context) return;  // the bridge has logged why
  engine::JavaObject message = JavaBridge::New("java.lang.String", {text});
  int length = JavaBridge::GetStaticInt("android.widget.Toast", "LENGTH_SHORT");
  engine::JavaObject toast = JavaBridge::CallStatic("android.widget.Toast", "makeText", {context, message, length});
  // makeText only builds the toast; it appears once show is called.
  if (toast) JavaBridge::Call(toast, "show");
}

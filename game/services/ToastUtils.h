// Shows a short OS toast with a text. Nothing in the game calls it; it is kept for debugging on
// the device.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/services/JavaBridge.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

class ToastUtils : public engine::Component {
 public:
  static engine::Ref<ToastUtils> Instance;  // the latest instance
  engine::JavaObject currentActivity;       // the toast's context

  static void Reflect(engine::TypeBuilder<ToastUtils>& t);
  void Awake() override;

  void showToast(std::string text);
};

// Starts the attribution SDK with the app key when the loading starts, and logs its callbacks.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

class AttributionManager : public engine::Component {
 public:
  // The latest instance.
  static engine::Ref<AttributionManager> instance;
  std::string AppKey;

  static void Reflect(engine::TypeBuilder<AttributionManager>& t);
  void Awake() override;
  void InitSDK();
};

// Start-up of the app services: the dependency check, then (when it passes) the app-open event,
// the facade's check flag, analytics with the device id as user id, the remote-configuration
// fetch whose values the facade copies once they are activated, and the push-messaging handlers.
// A failed check quits the app.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/services/AppServices.h"
#include "engine/services/RemoteConfigService.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

class RemoteConfig : public engine::Component {
 public:
  // The first instance; the loader waits until it exists.
  static engine::Ref<RemoteConfig> instance;

  engine::DependencyStatus dependencyStatus = engine::DependencyStatus::UnavailableOther;

  static void Reflect(engine::TypeBuilder<RemoteConfig>& t);
  void Awake() override;
  void Start() override;

  void InitializeAppServices();
  void FetchDataAsync();
  void FetchComplete(engine::FetchTaskState fetchTask);
  void InitializePushMessages();
  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const engine::PushMessage& message);

 private:
  void OnDependencyChecked(engine::DependencyStatus status);
};

/*
 * Brings up the app services through a chain of callbacks, each step begun by the one before.
 * Awake elects a single surviving instance, and its Start requests the dependency check;
 * OnDependencyChecked then either quits or goes on to InitializeAppServices, which requests the
 * fetch and registers the push handlers without waiting for the fetch to finish. FetchComplete
 * activates the fetched values before the facade reads them. Callbacks that call back into the
 * component hold a Ref and test it, because the component may be gone when they run.
 */
#include "game/services/RemoteConfig.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Statics.h"
#include "engine/device/Device.h"
#include "game/services/BridgeController.h"

engine::Ref<RemoteConfig> RemoteConfig::instance;
static const bool kResetInstance = (engine::RunStatics::Register([] { RemoteConfig::instance.Reset(); }), true);

void RemoteConfig::Reflect(engine::TypeBuilder<RemoteConfig>&) {}

void RemoteConfig::Awake() {
  if (instance && instance.get() != this) {
    // The duplicate removes its own object and returns, leaving the first instance in place.
    engine::Destroy(&gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(&gameObject());
}

void RemoteConfig::Start() {
  // Keeps a duplicate rejected in Awake from starting a second check and fetch.
  if (instance.get() != this) return;
  engine::Ref<RemoteConfig> self(this);
  engine::AppServices::CheckAndFixDependenciesAsync([self](engine::DependencyStatus status) {
    if (self) self->OnDependencyChecked(status);
  });
}

void RemoteConfig::OnDependencyChecked(engine::DependencyStatus status) {
  // Stored before the test, so the field also shows the status of a failed check.
  dependencyStatus = status;
  if (status != engine::DependencyStatus::Available) {
    engine::Log::Error("Could not resolve all app services dependencies: {}", engine::DependencyStatusName(status));
    engine::Application::Quit();
    return;
  }
  engine::AppServices::LogEvent(engine::AppServices::kEventAppOpen);
  // Set before InitializeAppServices, so the flag already stands when the fetch is requested.
  if (auto* facade = Orbelt::Bridge::BridgeController::instance.get()) facade->isCheckAppServices = true;
  InitializeAppServices();
}

void RemoteConfig::InitializeAppServices() {
  engine::Log::Warning("Init Remote Config");
  engine::AppServices::SetAnalyticsCollectionEnabled(true);
  engine::AppServices::SetUserId(engine::SystemInfo::deviceUniqueIdentifier());
  FetchDataAsync();
  InitializePushMessages();
  engine::Log::Info("Init Listener Remote Config");
}

void RemoteConfig::FetchDataAsync() {
  engine::Log::Info("Fetching data...");
  engine::Ref<RemoteConfig> self(this);
  engine::RemoteConfigService::FetchAsync(0, [self](engine::FetchTaskState task) {
    if (self) self->FetchComplete(task);
  });
}

void RemoteConfig::FetchComplete(engine::FetchTaskState fetchTask) {
  using engine::FetchTaskState;
  // The task state only chooses the log line; what happens next depends on lastFetchStatus, and
  // any state besides these two logs as success.
  if (fetchTask == FetchTaskState::Canceled) engine::Log::Info("Fetch canceled.");
  else if (fetchTask == FetchTaskState::Faulted) engine::Log::Info("Fetch encountered an error.");
  else engine::Log::Info("Fetch completed successfully!");

  engine::FetchInfo info = engine::RemoteConfigService::Info();
  engine::Log::Info(engine::LastFetchStatusName(info.lastFetchStatus));
  switch (info.lastFetchStatus) {
    case engine::LastFetchStatus::Success:
      // The facade copies the values once they are active, and only then: a copy made before
      // the activation would read the previous run's values.
      engine::RemoteConfigService::ActivateAsync([](bool succeeded) {
        // This callback captures nothing of the component, so it does its work even after that is
        // destroyed; the facade is looked up when activation ends.
        if (!succeeded) {
          engine::Log::Error("Activating the fetched remote configuration failed; the stored settings stay");
          return;
        }
        if (auto* facade = Orbelt::Bridge::BridgeController::instance.get()) facade->GetData();
      });
      break;
    // Nothing is activated and no new fetch is scheduled here; a failure reason other than these
    // two logs nothing further.
    case engine::LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == engine::FetchFailureReason::Throttled)
        engine::Log::Info("Fetch throttled until " + info.throttledEndTime);
      else if (info.lastFetchFailureReason == engine::FetchFailureReason::Error)
        engine::Log::Info("Fetch failed for unknown reason");
      break;
    case engine::LastFetchStatus::Pending: engine::Log::Info("Latest Fetch call still pending."); break;
  }
}

void RemoteConfig::InitializePushMessages() {
  engine::Ref<RemoteConfig> self(this);
  engine::PushMessaging::OnTokenReceived([self](const std::string& token) {
    if (self) self->OnTokenReceived(token);
  });
  engine::PushMessaging::OnMessageReceived([self](const engine::PushMessage& message) {
    if (self) self->OnMessageReceived(message);
  });
}

// Neither the token nor a message's data are ever written to the log; a message's sender is.
void RemoteConfig::OnTokenReceived(const std::string&) { engine::Log::Info("Received Registration Token"); }

void RemoteConfig::OnMessageReceived(const engine::PushMessage& message) {
  engine::Log::Info("Received a new message from: " + message.from);
}

/*
 * Hands the app key and two logging callbacks to the attribution SDK. Awake only publishes the
 * instance; the SDK is started by InitSDK, which is exposed as a handler and so runs when
 * something invokes it.
 */
#include "game/services/AttributionManager.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Statics.h"
#include "engine/services/AttributionSdk.h"

engine::Ref<AttributionManager> AttributionManager::instance;
// The comma expression exists to run the registration during static initialization; the registered
// function clears the reference.
static const bool kResetInstance = (engine::RunStatics::Register([] { AttributionManager::instance.Reset(); }), true);

void AttributionManager::Reflect(engine::TypeBuilder<AttributionManager>& t) {
  t.Field("AppKey", &AttributionManager::AppKey).Handler("InitSDK", &AttributionManager::InitSDK);
}

void AttributionManager::Awake() { instance = this; }

void AttributionManager::InitSDK() {
  engine::Log::Info("Attribution SDK init");
  engine::AttributionConfig config;
  config.logEnabled = true;
  config.trackingAuthorizationWaitingInterval = 0;
  config.onInitCompleted = [](int code) { engine::Log::Info("Attribution SDK init completed: {}", code); };
  config.onAttribution = [](int errorCode, const std::string& attribution) {
    if (errorCode != 0) engine::Log::Info("Attribution error code: {}", errorCode);
    else engine::Log::Info("Attribution: {}", attribution);
  };
  // PreInit comes before Init with the same key, and the configuration must be complete by then
  // because Init takes it by move.
  engine::AttributionSdk::PreInit(AppKey);
  engine::AttributionSdk::Init(AppKey, std::move(config));
}

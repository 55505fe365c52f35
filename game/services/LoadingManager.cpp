#include "game/services/LoadingManager.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Statics.h"
#include "engine/device/Device.h"
#include "engine/ui/Text.h"

namespace {
constexpr int kHomeBuildIndex = 1;
constexpr int kNeverSleep = -1;
}  // namespace

void LoadingManager::Reflect(engine::TypeBuilder<LoadingManager>& t) {
  t.Field("LoadingMenuObj", &LoadingManager::LoadingMenuObj)
      .Field("txtProgress", &LoadingManager::txtProgress)
      .Handler("LoadScene", &LoadingManager::LoadScene);
}

void LoadingManager::Awake() {
  // Each engine (each test) starts without an instance.
  static const bool resetRegistered = (engine::RunStatics::Register([] { instance.Reset(); }), true);
  (void)resetRegistered;
  if (instance && instance.get() != this) {
    engine::Destroy(this);
    return;
  }
  instance = this;
}

void LoadingManager::Start() {
  if (instance.get() != this) return;
  engine::Screen::SetSleepTimeout(kNeverSleep);
  engine::Application::SetTargetFrameRate(60);
  ShowProgress(0);
  if (LoadingMenuObj) LoadingMenuObj->SetActive(true);
  LoadScene();
}

void LoadingManager::LoadScene() {
  if (loading_ && engine::Engine::Current().IsRoutineRunning(loading_)) return;
  loading_ = StartCoroutine(LoadAsyncGame(kHomeBuildIndex));
}

engine::Routine LoadingManager::LoadAsyncGame(int scene) {
  engine::AsyncOperationPtr op = engine::SceneManager::LoadSceneAsync(scene);
  // A scene that cannot be read ends the operation at once (the scene manager says why); the
  // panel stays up rather than showing an empty screen.
  if (op->isDone) co_return;
  op->allowSceneActivation = false;
  do {
    ShowProgress(op->progress);
    co_await engine::Wait::Frame();
  } while (op->progress < 0.9f);
  ShowProgress(0.99f);

  engine::Log::Info("Active!");
  op->allowSceneActivation = true;
  if (LoadingMenuObj) LoadingMenuObj->SetActive(false);
}

void LoadingManager::ShowProgress(float value) {
  if (txtProgress) txtProgress->text = fmt::format("{:.0f}%", value * 100.0f);
}

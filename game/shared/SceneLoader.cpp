#include "game/shared/SceneLoader.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/services/LoadingMrec.h"

using Orbelt::Bridge::LoadingMrec;

void SceneLoader::Reflect(engine::TypeBuilder<SceneLoader>& t) {
  t.Field("LoadingMenuObj", &SceneLoader::LoadingMenuObj)
      .Handler("LoadScene", &SceneLoader::LoadScene)
      .Handler("LoadSceneHome", &SceneLoader::LoadSceneHome);
}

void SceneLoader::LoadScene(std::string sceneName) {
  // A second background load would replace the held one, which then never activates.
  if (isLoading()) {
    engine::Log::Warning("SceneLoader: already loading a scene; '{}' is ignored", sceneName);
    return;
  }
  loading_ = StartCoroutine(LoadingRoutine(std::move(sceneName)));
}

void SceneLoader::LoadSceneHome() { LoadScene("Home"); }

bool SceneLoader::isLoading() const {
  // The handle stays set after a load ends, so the engine is asked whether the routine still runs.
  return loading_ && engine::Engine::Current().IsRoutineRunning(loading_);
}

engine::Routine SceneLoader::LoadingRoutine(std::string sceneName) {
  if (LoadingMenuObj) LoadingMenuObj->SetActive(true);
  LoadingMrec mrec;
  mrec.Show();

  engine::AsyncOperationPtr op = engine::SceneManager::LoadSceneAsync(sceneName);
  op->allowSceneActivation = false;

  float timeElapsed = 0;
  while (timeElapsed < 3.0f) {
    timeElapsed += engine::Time::deltaTime();
    co_await engine::Wait::Frame();
    mrec.Update();
  }
  while (op->progress < 0.9f) {
    co_await engine::Wait::Frame();
    mrec.Update();
  }

  mrec.Hide();
  op->allowSceneActivation = true;

  while (!op->isDone) co_await engine::Wait::Frame();
  if (LoadingMenuObj) LoadingMenuObj->SetActive(false);
}

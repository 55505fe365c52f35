/*
 * Runs a background scene load and keeps a loading panel up to date while it lasts. Start requests
 * the "Home" scene, and each request starts a routine that copies the load's progress and the
 * current tip to the widgets once a frame. A second routine moves the shared index on, which the
 * first only resets and reads.
 */
#include "game/menus/LoadingTips.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneFile.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void LoadingTips::Reflect(engine::TypeBuilder<LoadingTips>& t) {
  t.Field("LoadingMenuObj", &LoadingTips::LoadingMenuObj)
      .Field("fillImage", &LoadingTips::fillImage)
      .Field("loadingrandomTXT", &LoadingTips::loadingrandomTXT)
      .Field("randomtxtvales", &LoadingTips::randomtxtvales)
      .Field("index", &LoadingTips::index)
      .Handler("MoveToNextLevel", &LoadingTips::MoveToNextLevel);
}

void LoadingTips::Start() {
  if (randomtxtvales.empty()) engine::Log::Error("LoadingTips on '{}': randomtxtvales has no tips", gameObject().name);
  MoveToNextLevel("Home");
}

void LoadingTips::MoveToNextLevel(std::string levelName) { StartCoroutine(LoadRoutine(std::move(levelName))); }

engine::Routine LoadingTips::LoadRoutine(std::string levelName) {
  ao = engine::SceneManager::LoadSceneAsync(levelName);
  if (LoadingMenuObj) LoadingMenuObj->SetActive(true);
  index = 0;
  // A second load restarts the tips rather than running two clocks at once.
  if (tipsRunning_) StopCoroutine(tips_);
  tips_ = StartCoroutine(TipsRoutine());
  tipsRunning_ = true;
  // The local handle keeps this loop on its own load even if a later request replaces ao.
  engine::AsyncOperationPtr op = ao;
  while (!op->isDone) {
    ShowProgress(*op);
    co_await engine::Wait::Frame();
  }
}

void LoadingTips::ShowProgress(const engine::AsyncOperation& op) {
  if (fillImage) fillImage->fillAmount = op.progress;
  if (loadingrandomTXT && index >= 0 && index < static_cast<int>(randomtxtvales.size()))
    loadingrandomTXT->text = randomtxtvales[static_cast<size_t>(index)];
}

engine::Routine LoadingTips::TipsRoutine() {
  while (true) {
    co_await engine::Wait::Seconds(1);
    // With three tips the index goes 0, 1, 2 and stays; with none it stays 0.
    if (index + 1 < static_cast<int>(randomtxtvales.size())) ++index;
  }
}

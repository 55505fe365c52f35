// The loading scene's controller (build index 0): shows the loading panel and brings in the home
// menu scene (build index 1) in the background, letting it in once the load is ready.
//
// This is the start-up step's first form: its start begins the load at once. The consent flow
// that will call LoadScene, the SDK starts, the splash interstitial and the loading tips come later.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
template <typename T>
class TypeBuilder;
}  // namespace engine

class LoadingManager : public engine::Component {
 public:
  // The first instance; a later one removes itself.
  inline static engine::Ref<LoadingManager> instance;

  engine::Ref<engine::GameObject> LoadingMenuObj;  // the loading panel
  engine::Ref<engine::Text> txtProgress;            // the percentage label; optional

  static void Reflect(engine::TypeBuilder<LoadingManager>& t);

  void Awake() override;
  void Start() override;

  // Starts loading build index 1; ignored while a load is running.
  void LoadScene();

 private:
  engine::Routine LoadAsyncGame(int scene);
  void ShowProgress(float value);

  engine::RoutineHandle loading_;
};

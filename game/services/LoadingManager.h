// The loading scene's controller (build index 0): the loading panel with its bar, percentage and
// rotating tips; once the consent flow calls LoadScene it brings in the home scene (build index
// 1) in the background with its activation held, starts the attribution, mobile ads and
// mediation SDKs, waits for the start-up services, shows the splash interstitial when the
// gating allows it, and then lets the home scene in and shows the banner.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
class Slider;
class Image;
template <typename T>
class TypeBuilder;
}  // namespace engine

class LoadingManager : public engine::Component {
 public:
  // The first instance; a later one removes itself.
  inline static engine::Ref<LoadingManager> instance;

  engine::Ref<engine::GameObject> LoadingMenuObj;  // the loading panel
  engine::Ref<engine::Text> txtLoading;             // the tip line; optional
  engine::Ref<engine::Text> txtProgress;            // the percentage label; optional
  engine::Ref<engine::Slider> progress;             // the bar; optional
  engine::Ref<engine::Image> progessValue;          // a second bar drawn by fill; optional
  std::vector<std::string> randomtxtvales;          // the tips
  int index = 0;

  static void Reflect(engine::TypeBuilder<LoadingManager>& t);

  void Awake() override;
  void Start() override;

  // Bound to the consent flow's completion; ignored while a load is running.
  void LoadScene();
  engine::Routine TextLoading();
  engine::Routine LoadAsyncGame(int scene);

 private:
  void ShowProgress(float value);

  engine::RoutineHandle loading_;
};

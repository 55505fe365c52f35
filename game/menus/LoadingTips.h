// A loading screen: loads a scene in the background, showing the load's progress on a fill image
// and a tip that moves on every second and stays on the last one.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Async.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
template <typename T>
class TypeBuilder;
class Image;
class Text;
}  // namespace engine

class LoadingTips : public engine::Component {
 public:
  engine::Ref<engine::GameObject> LoadingMenuObj;
  engine::AsyncOperationPtr ao;  // the running scene load
  engine::Ref<engine::Image> fillImage;
  engine::Ref<engine::Text> loadingrandomTXT;
  std::vector<std::string> randomtxtvales;  // at least one tip
  int index = 0;                            // the tip shown

  static void Reflect(engine::TypeBuilder<LoadingTips>& t);

  void Start() override;

  void MoveToNextLevel(std::string levelName);

 private:
  engine::Routine LoadRoutine(std::string levelName);
  engine::Routine TipsRoutine();
  void ShowProgress(const engine::AsyncOperation& op);

  engine::RoutineHandle tips_;
  bool tipsRunning_ = false;
};

// Turns progress counters into mode-unlock flags when its scene starts, and owns the home menu's
// one transient notice banner. Flags are only ever set here, never cleared.
#pragma once
#include <string>

#include "game/shared/Singleton.h"

namespace engine {
class Text;
template <typename T>
class TypeBuilder;
}  // namespace engine

class UnLockModeChecker : public Singleton<UnLockModeChecker> {
 public:
  engine::Ref<engine::Text> textNotice;
  engine::Ref<engine::GameObject> Notice;

  static void Reflect(engine::TypeBuilder<UnLockModeChecker>& t);

  void Start() override;

  void CheckUnLockCheckPoint();
  void CheckUnLockOffRoad();
  void CheckUnLockDinoHunting();
  void CheckUnLockAnotherLevel();
  // Shows text for 1.5 s of real time; ignored while a notice is up.
  void DisplayTextNotice(std::string text);
  void UnlockAll();
};

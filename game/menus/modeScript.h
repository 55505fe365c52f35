// An older off-road mode screen: the mission page or the off-road free drive, straight from here
// without the scene loader; the back key returns to the off-road garage.
#pragma once
#include "engine/core/Async.h"
#include "engine/core/Component.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

class modeScript : public engine::Component {
 public:
  // The free drive's load once started.
  engine::AsyncOperationPtr ao;
  engine::Ref<engine::GameObject> _loadingScreen;

  static void Reflect(engine::TypeBuilder<modeScript>& t);

  void Update() override;

  void Back();
  void ChallangeMode();
  void FreeMode();

 private:
  engine::Routine LoadFreeMode();
};

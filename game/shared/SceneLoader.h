// The one way the menus and levels change scene: shows the loading panel and the medium-rectangle
// ad, loads the scene in the background and lets it in once at least 3 s of game time have passed.
// Callers set the time scale to 1 first, since the wait counts game time.
#pragma once
#include <string>

#include "engine/core/Routine.h"
#include "game/shared/Singleton.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

class SceneLoader : public Singleton<SceneLoader> {
 public:
  engine::Ref<engine::GameObject> LoadingMenuObj;

  static void Reflect(engine::TypeBuilder<SceneLoader>& t);

  // Returns at once; a request while a load is running is ignored.
  void LoadScene(std::string sceneName);
  void LoadSceneHome();
  bool isLoading() const;

 private:
  engine::Routine LoadingRoutine(std::string sceneName);
  engine::RoutineHandle loading_;
};

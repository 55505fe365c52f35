// Base of the scene components that exist once per scene and are reached from anywhere:
// `Singleton<SceneLoader>::Instance()` finds the scene's one object, or creates it from the
// resource template named after the type (assets/prefabs/<TypeName>.json).
//
// A subclass is registered under its class name (that name is also the template's name). A
// subclass that overrides OnApplicationQuit calls Singleton<T>::OnApplicationQuit() first.
#pragma once
#include <mutex>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Statics.h"

template <typename T>
class Singleton : public engine::Component {
 public:
  // Empty once the app is quitting, and when the template is missing (the next call tries again).
  static T* Instance() {
    RegisterReset();
    if (applicationIsQuitting) return nullptr;
    // Re-entrant: creating the object runs its creation callbacks here, and they may ask again.
    std::lock_guard<std::recursive_mutex> hold(_lock);
    if (!_instance) {
      _instance = engine::FindObjectOfType<T>();
      // Two or more means the scene is set up wrongly; keep the first active one, create nothing.
      if (CountObjects() < 2 && !_instance) Create();
    }
    return _instance.get();
  }

  void OnApplicationQuit() override {
    RegisterReset();
    applicationIsQuitting = true;
  }

 private:
  static int CountObjects() {
    int count = 0;
    engine::Engine::Current().ForEachObject([&](engine::GameObject& o) {
      if (o.GetComponent<T>()) ++count;
    });
    return count;
  }

  static void Create() {
    const std::string& name = engine::TypeRegistry::Of<T>().name;
    engine::GameObject* tmpl = engine::Resources::Load(name);
    if (!tmpl) {
      engine::Log::Error("{}.Instance: no resource template '{}' in {}", name, name,
                         (engine::SceneManager::AssetsRoot() / "prefabs").string());
      return;
    }
    engine::GameObject* created = engine::Instantiate(*tmpl);
    if (!created) return;
    // The new object's creation callbacks may already have found it through Instance().
    if (!_instance) _instance = created->GetComponent<T>();
    created->name = name;
  }

  // Statics of a game type start afresh with every engine, so one run (or test) never sees another's.
  static void RegisterReset() {
    static const bool registered = (engine::RunStatics::Register([] {
                                      _instance.Reset();
                                      applicationIsQuitting = false;
                                    }),
                                    true);
    (void)registered;
  }

  inline static engine::Ref<T> _instance;
  inline static std::recursive_mutex _lock;
  inline static bool applicationIsQuitting = false;
};

// The runtime that owns every object and drives one frame:
//   input -> starts -> physics steps -> frame callbacks -> routines and delayed calls -> tweens
//   -> late-frame callbacks -> deferred destroys -> pending scene switch -> end-of-frame hooks.
// One Engine is current at a time; tests make a fresh one per case.
#pragma once
#include <any>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

class SceneData;

// Hook points for engine modules (input, physics, tweens, settings store) and the runner.
enum class Hook {
  FrameBegin,     // before anything of the frame: feed input
  PhysicsStep,    // inside each fixed step after the physics-step callbacks: simulate, then contacts
  AfterRoutines,  // after routines and delayed calls: tweens
  FrameEnd,       // after destroys and scene switches: commit settings
  Pause,          // the app goes to the background (also before quit)
  Quit,
  Resume,         // the app is back from the background
  SceneLoaded,    // after a scene's creation callbacks
  Count
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // One frame with this unscaled delta in seconds.
  void Tick(float unscaledDelta);
  TimeState& time() { return time_; }

  // Objects.
  GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
  GameObject* CreateTemplate(std::string name);  // a prefab root: never active, never called back
  GameObject* Instantiate(const GameObject& original, std::optional<Vec3> position = std::nullopt,
                          std::optional<Quat> rotation = std::nullopt, Transform* parent = nullptr);
  void Destroy(GameObject* obj, float delay = 0);
  void Destroy(Component* c, float delay = 0);
  void DestroyImmediate(GameObject* obj);
  void DestroyImmediate(Component* c);
  void DontDestroyOnLoad(GameObject* obj);
  size_t objectCount() const { return pool_.size(); }

  // Scenes.
  Scene* activeScene() const { return activeScene_; }
  Scene* keptScene() const { return keptScene_; }
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  // Every object of the loaded scenes (kept-across-loads included), depth first in scene order.
  template <typename F>
  void ForEachObject(F&& f, bool includeInactive = true) const;
  // Creates an empty scene and makes it the active one (tests and tools).
  Scene* CreateScene(std::string name, int buildIndex = -1);
  // Replaces the loaded scenes (not kept ones) by the scene built from data. Immediate.
  Scene* SwitchToScene(const SceneData& data);
  void RequestSceneSwitch(std::shared_ptr<const SceneData> data, AsyncOperationPtr op = nullptr);
  bool sceneSwitchPending() const { return !pendingSwitches_.empty(); }

  // Routines and delayed calls.
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutine(RoutineHandle h);
  void StopRoutines(Component* owner);
  bool IsRoutineRunning(RoutineHandle h) const;
  void AddInvoke(Component* owner, std::string name, std::function<void()> fn, float delay, float repeat);
  void CancelInvokes(Component* owner, std::string_view name, bool all);
  bool IsInvoking(const Component* owner, std::string_view name, bool any) const;

  // Callables queued from any thread; they run at the start of the next frame.
  void Post(std::function<void()> fn);

  int AddHook(Hook hook, std::function<void()> fn);
  void RemoveHook(Hook hook, int id);

  // App events, delivered to every live component.
  void SetPaused(bool paused);
  void SetFocus(bool focused);
  void Quit();
  bool quitRequested() const { return quitRequested_; }
  bool paused() const { return paused_; }

  // Per-engine state of a module, created on first use and destroyed with the engine. Each module
  // type has a fixed slot, so a look-up (several per frame for screen, time, physics...) is an index.
  template <typename M>
  M& Module() {
    static const size_t slot = NextModuleSlot();
    if (slot >= modules_.size()) modules_.resize(slot + 1);
    std::shared_ptr<void>& p = modules_[slot];
    if (!p) {
      p = std::make_shared<M>();
      moduleOrder_.push_back(slot);
    }
    return *static_cast<M*>(p.get());
  }

  // Lifecycle bookkeeping used by GameObject and Component.
  void OnActiveChanged(GameObject& obj, bool wasActiveInHierarchy);
  void OnComponentEnabledChanged(Component& c);
  void OnComponentAdded(Component& c);
  void OnParentChanged(GameObject& obj, bool wasActiveInHierarchy);

  // Hands every transform whose local pose or parent changed since the last call to f(transform,
  // changes) once, in the order they first changed, and clears their marks. Destroyed ones are left out.
  template <typename F>
  void TakeChangedTransforms(F&& f);
  void QueueChangedTransform(Transform& t);
  void UnqueueChangedTransform(Transform& t);

  // Runs creation and enable callbacks for the subtree under roots that is now active.
  void Activate(const std::vector<GameObject*>& roots);
  void FlushStarts();

 // Copies a hierarchy without activating it (prefab instances inside a scene file).
  GameObject* Clone(const GameObject& original, Transform* parent, Scene* scene);

 private:
  friend class GameObject;
  friend class SceneBuilderImpl;
  struct RoutineEntry;
  struct InvokeEntry;
  struct PendingSwitch {
    std::shared_ptr<const SceneData> data;
    AsyncOperationPtr op;
  };

  GameObject* NewObject(std::string name, Scene* scene, bool isTemplate);
  GameObject* CloneTree(const GameObject& src, Transform* parent, Scene* scene, std::vector<std::pair<Object*, Object*>>& map);
  void Deactivate(GameObject& obj);
  void CollectActivation(GameObject& obj, std::vector<Component*>& out);
  void CollectDeactivation(GameObject& obj, std::vector<Component*>& out);
  void RunDestroy(GameObject* obj);
  void RunDestroy(Component* c);
  void ReleaseObject(GameObject* obj);
  void Compact();
  void RunPhase(std::vector<Component*>& list, void (Component::*fn)());
  void AddToLists(Component& c);
  void InsertIntoLists(Component& c);
  void ResumeRoutines();
  void ResumeEntry(RoutineEntry* r);
  RoutineEntry* WaiterOf(uint64_t child) const;
  void RunInvokes();
  void RunHooks(Hook h);
  void DestroySceneObjects(Scene* scene);
  static void AssignScene(Transform* t, Scene* s);  // the subtree's scene
  void RemoveFromSceneRoots(GameObject& obj);

  TimeState time_;
  std::vector<std::unique_ptr<GameObject>> pool_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  Scene* keptScene_ = nullptr;
  int nextSceneHandle_ = 1;

  std::vector<Transform*> changedTransforms_;  // null where one was destroyed or discarded
  std::vector<Transform*> changedScratch_;

  std::vector<Component*> updateList_, lateList_, fixedList_, pendingStart_;
  bool listsDirty_ = false;
  // Components added while a phase walks the lists join them when it is over.
  int phaseDepth_ = 0;
  std::vector<Component*> addedDuringPhase_;

  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::unordered_map<uint64_t, RoutineEntry*> routineById_;
  uint64_t nextRoutineId_ = 1;
  uint64_t runningRoutine_ = 0;
  std::vector<std::unique_ptr<InvokeEntry>> invokes_;

  struct Delayed {
    Ref<Object> target;
    double due;
  };
  std::vector<Delayed> delayedDestroys_;
  std::deque<PendingSwitch> pendingSwitches_;

  std::mutex postMutex_;
  std::vector<std::function<void()>> posted_;

  struct HookEntry {
    int id;
    std::function<void()> fn;
  };
  std::vector<HookEntry> hooks_[static_cast<int>(Hook::Count)];
  int nextHookId_ = 1;

  static size_t NextModuleSlot();
  std::vector<std::shared_ptr<void>> modules_;
  std::vector<size_t> moduleOrder_;
  bool paused_ = false;
  bool quitRequested_ = false;
  bool tearingDown_ = false;
  Engine* previous_ = nullptr;
};

template <typename F>
void Engine::TakeChangedTransforms(F&& f) {
  changedScratch_.clear();
  changedScratch_.swap(changedTransforms_);
  for (Transform* t : changedScratch_) {
    if (!t) continue;
    uint8_t changes = t->changes_;
    t->changes_ = 0;
    f(*t, changes);
  }
  changedScratch_.clear();
}

template <typename F>
void Engine::ForEachObject(F&& f, bool includeInactive) const {
  struct Walk {
    static void Go(Transform* t, F& f, bool inc) {
      GameObject& o = t->gameObject();
      // A scene being torn down keeps its destroyed roots listed until the pass is over.
      if (!o.alive() || (!inc && !o.activeInHierarchy())) return;
      f(o);
      for (size_t i = 0; i < t->children().size(); ++i) Go(t->children()[i], f, inc);
    }
  };
  for (auto& s : scenes_)
    for (size_t i = 0; i < s->roots.size(); ++i) Walk::Go(s->roots[i], f, includeInactive);
}

// The phone engine's free functions, on the current engine.
GameObject* Instantiate(const GameObject& original, std::optional<Vec3> position = std::nullopt,
                        std::optional<Quat> rotation = std::nullopt, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Transform* parent);
template <typename T>
T* Instantiate(const T& component, Transform* parent = nullptr) {
  GameObject* o = Instantiate(component.gameObject(), std::nullopt, std::nullopt, parent);
  return o ? o->template GetComponent<T>() : nullptr;
}
void Destroy(GameObject* obj, float delay = 0);
void Destroy(Component* c, float delay = 0);
void DestroyImmediate(GameObject* obj);
void DestroyImmediate(Component* c);
void DontDestroyOnLoad(GameObject* obj);

// First component of T on an active object of the loaded scenes.
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  Engine::Current().ForEachObject(
      [&](GameObject& o) {
        if (!found) found = o.GetComponent<T>();
      },
      includeInactive);
  return found;
}
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  Engine::Current().ForEachObject(
      [&](GameObject& o) {
        for (auto* c : o.GetComponents<T>()) out.push_back(c);
      },
      includeInactive);
  return out;
}
// An object by its path of names from a scene root ("Canvas/Menu/Play"); inactive ones included.
GameObject* FindByPath(std::string_view path);

}  // namespace engine

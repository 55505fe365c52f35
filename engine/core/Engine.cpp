#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Statics.h"

namespace engine {

namespace {
Engine* g_current = nullptr;

bool ByPriority(const Component* a, const Component* b) { return a->typeInfo().priority < b->typeInfo().priority; }
}  // namespace

// Entries are boxed, so a pointer to one holds while the vector grows. Stopping only sets
// finished; the coroutine frame lives until the sweep in ResumeRoutines. The life token is shared,
// so it can be asked after the owner has been freed.
struct Engine::RoutineEntry {
  uint64_t id = 0;
  Component* owner = nullptr;
  std::shared_ptr<LifeToken> ownerLife;
  Routine::Handle h;
  bool finished = false;
};

struct Engine::InvokeEntry {
  Component* owner = nullptr;
  std::shared_ptr<LifeToken> ownerLife;
  std::string name;
  std::function<void()> fn;
  // Game time in seconds; a repeat of 0 or less means the call fires once.
  double due = 0;
  float repeat = 0;
  bool cancelled = false;
};

// Engines nest: each remembers the one that was current before it and puts it back when destroyed,
// so they have to go in reverse order of creation. This one becomes current before the statics are
// reset, so code run by the reset already sees it.
Engine::Engine() : previous_(g_current) {
  g_current = this;
  RunStatics::ResetAll();
  keptScene_ = nullptr;
}

Engine::~Engine() {
  tearingDown_ = true;
  // Destroying a coroutine frame runs the destructors of its locals, so this happens while the
  // objects those may refer to still exist.
  for (auto& r : routines_)
    if (r->h) r->h.destroy();
  routines_.clear();
  routineById_.clear();
  invokes_.clear();
  pool_.clear();
  graveyard_.clear();
  componentGraveyard_.clear();
  scenes_.clear();
  // Modules go in reverse order of creation: later ones may lean on earlier ones.
  // One a module's teardown brings back is torn down as well.
  while (!moduleOrder_.empty()) {
    size_t slot = moduleOrder_.back();
    moduleOrder_.pop_back();
    // The module leaves its slot before it is destroyed, so its own destructor finds the slot
    // empty.
    std::shared_ptr<void> module = std::move(modules_[slot]);
    module.reset();
  }
  // Restored last, because a module's destructor may still ask for the current engine.
  g_current = previous_;
}

Engine& Engine::Current() { return *g_current; }

size_t Engine::NextModuleSlot() {
  // One counter serves all engines of the process, and being atomic it hands no number out twice.
  static std::atomic<size_t> next{0};
  return next++;
}
bool Engine::HasCurrent() { return g_current != nullptr; }

// ---------------------------------------------------------------- objects

GameObject* Engine::NewObject(std::string name, Scene* scene, bool isTemplate) {
  auto obj = std::make_unique<GameObject>(std::move(name));
  GameObject* o = obj.get();
  o->isTemplate_ = isTemplate;
  o->scene_ = scene;
  // The object knows its place in the pool, so ReleaseObject needs no search.
  o->poolIndex_ = pool_.size();
  pool_.push_back(std::move(obj));
  auto* t = static_cast<Transform*>(TypeRegistry::Of<Transform>().create());
  t->gameObject_ = o;
  t->type_ = &TypeRegistry::Of<Transform>();
  o->transform_ = t;
  // The Transform is always the first component; CloneTree relies on this when it starts copying
  // at index 1.
  o->components_.emplace_back(t);
  // Marked without a call to Awake, since activation leaves the Transform out.
  t->awoken_ = true;
  if (scene) scene->roots.push_back(t);
  return o;
}

GameObject* Engine::CreateGameObject(std::string name, Transform* parent) {
  // A root needs a scene to belong to: ComputeActive takes a root without one for inactive.
  if (!activeScene_ && !parent) CreateScene("Untitled");
  GameObject* o = NewObject(std::move(name), parent ? parent->gameObject().scene_ : activeScene_, false);
  if (parent) o->transform_->SetParent(parent, false);
  else if (o->activeSelf_) Activate({o});
  return o;
}

GameObject* Engine::CreateTemplate(std::string name) { return NewObject(std::move(name), nullptr, true); }

// Copies one object and, through recursion, its children, and notes each original with its copy
// for Clone to redirect references. Under a parent the copy is made without a scene, so it does
// not land among the roots, and is then linked by hand. No callback runs, because the copies stay
// inactive until Activate.
GameObject* Engine::CloneTree(const GameObject& src, Transform* parent, Scene* scene,
                              std::vector<std::pair<Object*, Object*>>& map) {
  GameObject* o = NewObject(src.name, parent ? nullptr : scene, false);
  o->tag = src.tag;
  o->layer = src.layer;
  o->activeSelf_ = src.activeSelf_;
  Transform& t = *o->transform_;
  t.localPosition_ = src.transform_->localPosition_;
  t.localRotation_ = src.transform_->localRotation_;
  t.localScale_ = src.transform_->localScale_;
  if (parent) {
    t.parent_ = parent;
    parent->children_.push_back(&t);
    o->scene_ = parent->gameObject().scene_;
  }
  map.emplace_back(const_cast<GameObject*>(&src), o);
  map.emplace_back(src.transform_, o->transform_);
  for (size_t i = 1; i < src.components_.size(); ++i) {
    const Component& sc = *src.components_[i];
    if (sc.destroyed_) continue;
    if (!sc.type_->clone) {
      Log::Error("Instantiate: component '{}' of '{}' cannot be copied", sc.type_->name, src.name);
      continue;
    }
    // The copied fields may still point into the original tree; Clone corrects them once the whole
    // tree exists.
    Component* c = sc.type_->clone(sc);
    c->gameObject_ = o;
    c->type_ = sc.type_;
    o->components_.emplace_back(c);
    map.emplace_back(const_cast<Component*>(&sc), c);
    AddToLists(*c);
  }
  for (Transform* child : src.transform_->children_) CloneTree(child->gameObject(), &t, scene, map);
  return o;
}

GameObject* Engine::Instantiate(const GameObject& original, std::optional<Vec3> position, std::optional<Quat> rotation,
                                Transform* parent) {
  if (original.destroyed_) return nullptr;
  if (!activeScene_ && !parent) CreateScene("Untitled");
  Scene* scene = parent ? parent->gameObject().scene_ : activeScene_;
  GameObject* clone = Clone(original, parent, scene);
  // The pose is set before activation, so Awake and OnEnable already see it.
  if (position) clone->transform_->SetPosition(*position);
  if (rotation) clone->transform_->SetRotation(*rotation);
  // Under an inactive parent the clone stays asleep until the parent is activated.
  bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : true;
  if (clone->activeSelf_ && parentActive) Activate({clone});
  return clone;
}

void Engine::Destroy(GameObject* obj, float delay) {
  if (!obj || obj->destroyed_) return;
  // Even with no delay the object is only queued, and goes in the destroy step after LateUpdate.
  // Delays count game time: 0.5 asked for at time 10 is due at 10.5. A negative delay counts as 0.
  // The Ref lets the step pass over an object that died sooner by another way.
  delayedDestroys_.push_back({Ref<Object>(obj), time_.time + std::max(delay, 0.0f)});
}

void Engine::Destroy(Component* c, float delay) {
  // A component of an object on its way out goes with it.
  if (!c || c->destroyed_ || c->gameObject_->destroyed_) return;
  if (c == c->gameObject_->transform_) {
    Log::Error("Destroying the Transform of '{}' is not allowed", c->gameObject_->name);
    return;
  }
  delayedDestroys_.push_back({Ref<Object>(c), time_.time + std::max(delay, 0.0f)});
}

void Engine::DestroyImmediate(GameObject* obj) {
  if (obj && !obj->destroyed_) RunDestroy(obj);
}

void Engine::DestroyImmediate(Component* c) {
  // While its object is being destroyed the object's own pass takes care of it; removing it here
  // would pull it out of the list that pass walks.
  if (c && !c->destroyed_ && !c->gameObject_->destroyed_ && c != c->gameObject_->transform_) RunDestroy(c);
}

void Engine::RemoveFromSceneRoots(GameObject& obj) {
  Transform* t = obj.transform_;
  if (t->parent_) {
    std::erase(t->parent_->children_, t);
    t->parent_ = nullptr;
    t->Forget();
  } else if (obj.scene_ && !obj.scene_->destroyingAll) {
    std::erase(obj.scene_->roots, t);
  }
}

void Engine::RunDestroy(GameObject* obj) {
  std::vector<GameObject*> subtree;
  struct Collect {
    static void Go(GameObject* o, std::vector<GameObject*>& out) {
      if (o->destroyed_) return;
      out.push_back(o);
      for (Transform* c : o->transform_->children_) Go(&c->gameObject(), out);
    }
  };
  Collect::Go(obj, subtree);
  for (GameObject* o : subtree) o->destroyed_ = true;
  Transform::BumpHierarchyVersion();
  if (obj->activeInHierarchy_) Deactivate(*obj);
  for (GameObject* o : subtree) {
    std::vector<Component*> comps;
    for (auto& c : o->components_) comps.push_back(c.get());
    for (Component* c : comps) {
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      Transform::BumpHierarchyVersion();  // look-ups cached by hierarchy version no longer find it
      StopRoutines(c);
      CancelInvokes(c, {}, true);
      if (c->awoken_ && c != o->transform_) c->OnDestroy();
    }
  }
  for (GameObject* o : subtree)
    for (auto& c : o->components_) c->MarkDead();
  for (GameObject* o : subtree) o->MarkDead();
  RemoveFromSceneRoots(*obj);
  for (GameObject* o : subtree) ReleaseObject(o);
  listsDirty_ = true;
}

void Engine::QueueChangedTransform(Transform& t) {
  t.changeSlot_ = static_cast<uint32_t>(changedTransforms_.size());
  changedTransforms_.push_back(&t);
}

void Engine::UnqueueChangedTransform(Transform& t) {
  // The slot number may be stale, so the entry has to be this very transform. It is blanked rather
  // than erased, which keeps the slots of the others right.
  if (t.changeSlot_ < changedTransforms_.size() && changedTransforms_[t.changeSlot_] == &t)
    changedTransforms_[t.changeSlot_] = nullptr;
}

// Takes the object out of the pool by moving the last one into its place. In a pool of five,
// removing index 1 puts the object from index 4 there and sets its index to 1. The removed object
// stays alive in the graveyard until the frame ends.
void Engine::ReleaseObject(GameObject* obj) {
  obj->transform_->DiscardPendingChanges();
  size_t i = obj->poolIndex_;
  if (i >= pool_.size() || pool_[i].get() != obj) return;
  graveyard_.push_back(std::move(pool_[i]));
  if (i + 1 != pool_.size()) {
    pool_[i] = std::move(pool_.back());
    pool_[i]->poolIndex_ = i;
  }
  pool_.pop_back();
}

void Engine::RunDestroy(Component* c) {
  GameObject* o = c->gameObject_;
  c->destroyed_ = true;
  Transform::BumpHierarchyVersion();
  if (c->onEnabled_) {
    // Cleared before the call, so nothing done inside OnDisable can deliver it a second time.
    c->onEnabled_ = false;
    c->OnDisable();
  }
  StopRoutines(c);
  CancelInvokes(c, {}, true);
  if (c->awoken_) c->OnDestroy();
  c->MarkDead();
  auto it = std::find_if(o->components_.begin(), o->components_.end(), [c](auto& p) { return p.get() == c; });
  if (it != o->components_.end()) {
    // The phase lists may still hold this pointer, so the component is parked rather than freed.
    componentGraveyard_.push_back(std::move(*it));
    o->components_.erase(it);
  }
  listsDirty_ = true;
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
  if (!obj || obj->destroyed_ || obj->isTemplate_) return;
  // The whole tree is kept, not just the object asked for, since a child cannot stay behind when
  // its root moves.
  GameObject& root = obj->transform_->root().gameObject();
  if (!keptScene_) {
    auto s = std::make_unique<Scene>();
    s->name = "DontDestroyOnLoad";
    s->handle = nextSceneHandle_++;
    s->isLoaded = true;
    s->keptAcrossLoads = true;
    keptScene_ = s.get();
    // Added at the end, where CreateScene expects it when it inserts a new scene just before the
    // last.
    scenes_.push_back(std::move(s));
  }
  if (root.scene_ == keptScene_) return;
  if (root.scene_) std::erase(root.scene_->roots, root.transform_);
  keptScene_->roots.push_back(root.transform_);
  AssignScene(root.transform_, keptScene_);
}

void Engine::AssignScene(Transform* t, Scene* s) {
  t->gameObject().scene_ = s;
  for (Transform* c : t->children_) AssignScene(c, s);
}

// ---------------------------------------------------------------- lifecycle

void Engine::AddToLists(Component& c) {
  if (c.gameObject_->isTemplate_) return;
  // Inserting into a list that a phase is walking would shift it: some would run twice, others not at all.
  if (phaseDepth_ > 0) {
    addedDuringPhase_.push_back(&c);
    return;
  }
  InsertIntoLists(c);
}

// Keeps each list sorted by priority. upper_bound places a newcomer after its equals, so equal
// priorities run in the order they were added: with 0, 0, 5 in the list, another 0 goes to index
// 2. Types without their own override are left out and cost nothing in that phase.
void Engine::InsertIntoLists(Component& c) {
  const TypeInfo& t = *c.type_;
  auto insert = [&](std::vector<Component*>& list) {
    auto pos = std::upper_bound(list.begin(), list.end(), &c, ByPriority);
    list.insert(pos, &c);
  };
  if (t.hasUpdate) insert(updateList_);
  if (t.hasLateUpdate) insert(lateList_);
  if (t.hasFixedUpdate) insert(fixedList_);
}

void Engine::OnComponentAdded(Component& c) {
  AddToLists(c);
  GameObject& o = *c.gameObject_;
  // On an inactive object even Awake waits, until Activate reaches the component.
  if (!o.activeInHierarchy_) return;
  c.awoken_ = true;
  c.Awake();
  // Awake may have destroyed or disabled the component, switched its object off, or already
  // brought OnEnable about by toggling it.
  if (!c.destroyed_ && o.activeInHierarchy_ && c.enabled_ && !c.onEnabled_) {
    c.onEnabled_ = true;
    c.OnEnable();
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      pendingStart_.push_back(&c);
    }
  }
}

// Delivers the callback that fits the new flag, if the object is active. Comparing with onEnabled_
// keeps OnEnable and OnDisable alternating. On an inactive object the flag alone is enough, as
// Activate reads it later.
void Engine::OnComponentEnabledChanged(Component& c) {
  GameObject& o = *c.gameObject_;
  if (!o.activeInHierarchy_ || c.destroyed_) return;
  if (c.enabled_ && !c.onEnabled_) {
    if (!c.awoken_) {
      c.awoken_ = true;
      c.Awake();
    }
    if (c.destroyed_ || !c.enabled_ || !o.activeInHierarchy_) return;
    c.onEnabled_ = true;
    c.OnEnable();
    // started_ stays set for life, so enabling again brings no second Start; startQueued_ keeps
    // one component from being queued twice.
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      pendingStart_.push_back(&c);
    }
  } else if (!c.enabled_ && c.onEnabled_) {
    c.onEnabled_ = false;
    c.OnDisable();
  }
}

// Looks one step up only, because the parent's flag already stands for all its ancestors. Flags
// therefore have to be settled from the top down, as the collecting functions do.
static bool ComputeActive(const GameObject& o) {
  if (!o.activeSelf() || o.isTemplate()) return false;
  Transform* p = o.transform().parent();
  return p ? p->gameObject().activeInHierarchy() : o.scene() != nullptr;
}

void Engine::OnActiveChanged(GameObject& obj, bool was) {
  if (obj.destroyed_) return;
  bool now = ComputeActive(obj);
  if (was == now) return;
  if (now) Activate({&obj});
  else Deactivate(obj);
}

void Engine::OnParentChanged(GameObject& obj, bool was) { OnActiveChanged(obj, was); }

// Sets the flag through the subtree before any callback runs, so Awake sees its object and active
// children as active. A child that is switched off itself ends the walk there, along with
// everything below it.
void Engine::CollectActivation(GameObject& obj, std::vector<Component*>& out) {
  if (obj.destroyed_ || obj.activeInHierarchy_ || !ComputeActive(obj)) return;
  obj.activeInHierarchy_ = true;
  for (auto& c : obj.components_)
    if (!c->destroyed_ && c.get() != obj.transform_) out.push_back(c.get());
  for (Transform* child : obj.transform_->children_) CollectActivation(child->gameObject(), out);
}

// Wakes everything under the given roots, sorted by priority across all of them; equal priorities
// keep tree order. Awake and OnEnable come together for each component, so a later one's Awake
// runs after an earlier one's OnEnable. Code that needs every other component awake belongs in
// Start.
void Engine::Activate(const std::vector<GameObject*>& roots) {
  std::vector<Component*> list;
  for (GameObject* r : roots) CollectActivation(*r, list);
  std::stable_sort(list.begin(), list.end(), ByPriority);
  std::vector<Ref<Component>> refs(list.begin(), list.end());
  for (auto& ref : refs) {
    Component* c = ref.get();
    if (!c || c->destroyed_ || !c->gameObject_->activeInHierarchy_) continue;
    // A disabled component is awoken as well; only OnEnable and Start wait until it is enabled.
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (!ref || c->destroyed_ || !c->gameObject_->activeInHierarchy_ || !c->enabled_ || c->onEnabled_) continue;
    c->onEnabled_ = true;
    c->OnEnable();
    if (!c->started_ && !c->startQueued_) {
      c->startQueued_ = true;
      pendingStart_.push_back(c);
    }
  }
}

void Engine::CollectDeactivation(GameObject& obj, std::vector<Component*>& out) {
  if (!obj.activeInHierarchy_) return;
  obj.activeInHierarchy_ = false;
  for (auto& c : obj.components_)
    if (c.get() != obj.transform_) out.push_back(c.get());
  for (Transform* child : obj.transform_->children_) CollectDeactivation(child->gameObject(), out);
}

// Sends OnDisable in tree order rather than by priority, after the whole subtree has been flagged
// inactive. Routines stop even for disabled components, while delayed calls carry on.
void Engine::Deactivate(GameObject& obj) {
  std::vector<Component*> list;
  CollectDeactivation(obj, list);
  std::vector<Ref<Component>> refs(list.begin(), list.end());
  for (auto& ref : refs) {
    Component* c = ref.get();
    if (!c) continue;
    if (c->onEnabled_) {
      c->onEnabled_ = false;
      c->OnDisable();
    }
    if (ref) StopRoutines(c);
  }
}

void Engine::FlushStarts() {
  // Repeats until the queue stays empty, so objects created inside a Start get their own Start in
  // the same flush. Each batch is sorted on its own, which means a newcomer waits for the current
  // batch whatever its priority.
  while (!pendingStart_.empty()) {
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    std::stable_sort(batch.begin(), batch.end(), ByPriority);
    std::vector<Ref<Component>> refs(batch.begin(), batch.end());
    for (auto& ref : refs) {
      Component* c = ref.get();
      if (!c) continue;
      // Cleared even when Start is skipped below, so that a component disabled meanwhile is queued
      // again the next time it is enabled.
      c->startQueued_ = false;
      if (c->destroyed_ || c->started_ || !c->enabled_ || !c->gameObject_->activeInHierarchy_) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

void Engine::RunPhase(std::vector<Component*>& list, void (Component::*fn)()) {
  // Components added while the phase runs are not started yet, so they wait for the next frame.
  // onEnabled_ stands for "enabled and its object active" (both change only through the enable and
  // disable callbacks), so the walk reads the component alone and never its object. The components
  // lie apart in memory: ask for the ones a few places ahead while this one runs.
  constexpr size_t kAhead = 8;
  ++phaseDepth_;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i + kAhead < list.size()) __builtin_prefetch(list[i + kAhead]);
    Component* c = list[i];
    if (!c->onEnabled_ || !c->started_ || c->destroyed_) continue;
    (c->*fn)();
  }
  // A phase begun from inside another leaves the waiting components alone, because the outer one
  // is still walking its list.
  if (--phaseDepth_ > 0) return;
  // Destroyed ones are still in the graveyard until the frame ends, so their flags can be read.
  std::vector<Component*> added;
  added.swap(addedDuringPhase_);
  for (Component* c : added)
    if (!c->destroyed_) InsertIntoLists(*c);
}

void Engine::Compact() {
  if (!listsDirty_) return;
  auto dead = [](Component* c) { return c->destroyed_; };
  std::erase_if(updateList_, dead);
  std::erase_if(lateList_, dead);
  std::erase_if(fixedList_, dead);
  // The start queue holds raw pointers as well, and would otherwise keep one past the clearing of
  // the graveyard.
  std::erase_if(pendingStart_, dead);
  listsDirty_ = false;
}

// ---------------------------------------------------------------- routines and delayed calls

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (owner && (owner->destroyed_ || !owner->gameObject_->activeInHierarchy_)) {
    Log::Warning("Routine couldn't be started because the game object '{}' is inactive", owner->gameObject_->name);
    h.destroy();
    return {};
  }
  auto e = std::make_unique<RoutineEntry>();
  e->id = nextRoutineId_++;
  e->owner = owner;
  if (owner) {
    e->ownerLife = owner->lifeToken();
    owner->hasRoutines_ = true;
  }
  e->h = h;
  h.promise().owner = owner;
  RoutineEntry* raw = e.get();
  // Registered before it first runs, so the body can start and stop routines, itself included.
  routines_.push_back(std::move(e));
  routineById_[raw->id] = raw;
  // Routines can start others, so the outer one's id is put back afterwards.
  uint64_t prev = runningRoutine_;
  runningRoutine_ = raw->id;
  h.resume();
  runningRoutine_ = prev;
  if (h.done()) raw->finished = true;
  return {raw->id};
}

// Marks a routine and the chain it waits on. If A waits on B and B on C, stopping A marks all
// three, while stopping B leaves A alone. An unknown or already finished id does nothing.
void Engine::StopRoutine(RoutineHandle handle) {
  // A routine waiting on a nested one stops it too: to the caller the nested one is part of it.
  for (uint64_t id = handle.id; id != 0;) {
    auto it = routineById_.find(id);
    if (it == routineById_.end() || it->second->finished) return;
    RoutineEntry* r = it->second;
    r->finished = true;
    const WaitState& w = r->h.promise().wait;
    // The chain is not followed from the running routine, whose wait record is the one it has
    // already come back from.
    id = w.kind == WaitState::Kind::Child && r->id != runningRoutine_ ? w.child : 0;
  }
}

void Engine::StopRoutines(Component* owner) {
  if (!owner || !owner->hasRoutines_) return;
  for (auto& r : routines_)
    if (r->owner == owner) r->finished = true;
}

bool Engine::IsRoutineRunning(RoutineHandle handle) const {
  auto it = routineById_.find(handle.id);
  return it != routineById_.end() && !it->second->finished;
}

// Tells whether a routine may go on. A wait recorded at frame 10 is not over before frame 11, even
// with a zero time. The small slack absorbs rounding from adding up many frame times, which could
// otherwise cost an extra frame. An empty predicate or a missing operation counts as over.
static bool WaitOver(const WaitState& w, const TimeState& t, const std::function<bool(uint64_t)>& childDone) {
  if (t.frameCount <= w.frame) return false;
  switch (w.kind) {
    case WaitState::Kind::None:
    case WaitState::Kind::Frame: return true;
    case WaitState::Kind::GameTime: return t.time >= w.target - 1e-9;
    case WaitState::Kind::RealTime: return t.realtime >= w.target - 1e-9;
    case WaitState::Kind::Until: return !w.predicate || w.predicate();
    case WaitState::Kind::Async: return !w.op || w.op->isDone;
    case WaitState::Kind::Child: return childDone(w.child);
  }
  return true;
}

void Engine::ResumeRoutines() {
  auto childDone = [this](uint64_t id) { return !IsRoutineRunning({id}); };
  // Routines started during this pass have already run to their first wait, so they are left for
  // the next frame. Walking by index allows the vector to grow meanwhile.
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry* r = routines_[i].get();
    if (r->finished) continue;
    // The token is asked first; the owner itself may no longer exist.
    if (r->owner && !r->ownerLife->alive) {
      r->finished = true;
      continue;
    }
    if (!WaitOver(r->h.promise().wait, time_, childDone)) continue;
    ResumeEntry(r);
    // The routine waiting on one that has just returned goes on in this frame, as after a call.
    while (r->h.done()) {
      RoutineEntry* parent = WaiterOf(r->id);
      if (!parent) break;
      if (parent->owner && !parent->ownerLife->alive) {
        parent->finished = true;
        break;
      }
      ResumeEntry(parent);
      r = parent;
    }
  }
  // Sweep; a finished routine's frame is destroyed here, never while it runs.
  std::vector<std::unique_ptr<RoutineEntry>> keep;
  keep.reserve(routines_.size());
  for (auto& r : routines_) {
    // The routine running at this moment is spared, since destroying the frame it executes in
    // would pull its locals away.
    if (r->finished && r->id != runningRoutine_) {
      routineById_.erase(r->id);
      r->h.destroy();
    } else {
      keep.push_back(std::move(r));
    }
  }
  routines_.swap(keep);
}

void Engine::ResumeEntry(RoutineEntry* r) {
  uint64_t prev = runningRoutine_;
  runningRoutine_ = r->id;
  r->h.resume();
  runningRoutine_ = prev;
  if (r->h.done()) r->finished = true;
}

Engine::RoutineEntry* Engine::WaiterOf(uint64_t child) const {
  for (auto& r : routines_) {
    if (r->finished || r->id == runningRoutine_) continue;
    const WaitState& w = r->h.promise().wait;
    if (w.kind == WaitState::Kind::Child && w.child == child) return r.get();
  }
  return nullptr;
}

// Due times count game time, so a pause at time scale 0 holds the calls back. A call added in
// Update with no delay still fires this frame, because RunInvokes comes later; one added by
// another delayed call waits for the next frame.
void Engine::AddInvoke(Component* owner, std::string name, std::function<void()> fn, float delay, float repeat) {
  auto e = std::make_unique<InvokeEntry>();
  e->owner = owner;
  if (owner) {
    e->ownerLife = owner->lifeToken();
    owner->hasInvokes_ = true;
  }
  e->name = std::move(name);
  e->fn = std::move(fn);
  e->due = time_.time + std::max(delay, 0.0f);
  e->repeat = repeat;
  invokes_.push_back(std::move(e));
}

void Engine::CancelInvokes(Component* owner, std::string_view name, bool all) {
  // The flag spares a walk for components that never had a delayed call. A null owner goes on and
  // matches the calls that belong to nobody.
  if (owner && !owner->hasInvokes_) return;
  // Entries are only marked, because this may be called from within the loop in RunInvokes.
  for (auto& e : invokes_)
    if (e->owner == owner && (all || e->name == name)) e->cancelled = true;
}

bool Engine::IsInvoking(const Component* owner, std::string_view name, bool any) const {
  for (auto& e : invokes_)
    if (!e->cancelled && e->owner == owner && (any || e->name == name)) return true;
  return false;
}

void Engine::RunInvokes() {
  size_t n = invokes_.size();
  for (size_t i = 0; i < n; ++i) {
    InvokeEntry* e = invokes_[i].get();
    if (e->cancelled) continue;
    if (e->owner && !e->ownerLife->alive) {
      e->cancelled = true;
      continue;
    }
    if (time_.time < e->due - 1e-9) continue;
    // The next time is counted from the last due time, not from now, so the rhythm does not drift.
    // With a rate of 0.5 and a call due at 1.0 that runs at 2.2, the next is due at 1.5 and runs a
    // frame later, catching up one call a frame.
    if (e->repeat > 0) e->due += e->repeat;
    else e->cancelled = true;
    auto fn = e->fn;  // the call may add invokes and move the vector
    fn();
  }
  std::erase_if(invokes_, [](auto& e) { return e->cancelled; });
}

// ---------------------------------------------------------------- frame

void Engine::Post(std::function<void()> fn) {
  // The lock lets other threads hand work in; it runs on the thread that calls Tick.
  std::lock_guard lock(postMutex_);
  posted_.push_back(std::move(fn));
}

int Engine::AddHook(Hook hook, std::function<void()> fn) {
  int id = nextHookId_++;
  hooks_[static_cast<int>(hook)].push_back({id, std::move(fn)});
  return id;
}

void Engine::RemoveHook(Hook hook, int id) {
  std::erase_if(hooks_[static_cast<int>(hook)], [id](const HookEntry& e) { return e.id == id; });
}

void Engine::RunHooks(Hook h) {
  // A copy is walked because a hook may add or remove hooks. One removed during the pass still
  // runs this time, and one added waits for the next.
  auto list = hooks_[static_cast<int>(h)];
  for (auto& e : list) e.fn();
}

// Runs one frame, and the order is part of the contract: updates come before routines, routines
// before delayed calls, and late updates see the results of all three. Destroys and scene switches
// come near the end, when no phase is walking its list.
void Engine::Tick(float unscaledDelta) {
  TimeState& t = time_;
  unscaledDelta = std::max(unscaledDelta, 0.0f);
  t.frameCount++;
  t.unscaledDeltaTime = unscaledDelta;
  // The cap applies before the scale: 0.5 seconds with a maximum of 0.1 at scale 2 gives 0.2 of
  // game time, while the unscaled clocks take the full 0.5.
  t.deltaTime = std::min(unscaledDelta, t.maximumDeltaTime) * t.timeScale;
  t.time += t.deltaTime;
  t.unscaledTime += unscaledDelta;
  t.realtime += unscaledDelta;

  std::vector<std::function<void()>> posted;
  {
    std::lock_guard lock(postMutex_);
    // The work is taken out under the lock but run outside it, so a posted function can post again
    // without deadlock. What it posts runs next frame.
    posted.swap(posted_);
  }
  for (auto& fn : posted) fn();

  RunHooks(Hook::FrameBegin);
  FlushStarts();

  // Fixed steps run on game time: none at time scale 0.
  double target = t.time;
  int steps = 0;
  // Steps catch up with game time: at a step of 0.02, 0.05 seconds give two steps and leave 0.01
  // for the next frame. The limit of 16 keeps a slow frame from causing ever more work in the
  // following ones.
  while (t.fixedTime + t.fixedDeltaTime <= target + 1e-9 && steps < 16) {
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    RunPhase(fixedList_, &Component::FixedUpdate);
    RunHooks(Hook::PhysicsStep);
    t.inFixedStep = false;
    ++steps;
  }
  // At the limit the backlog is dropped down to a single step. With a target of 1.0, a step of
  // 0.02 and fixed time at 0.32, it jumps to 0.98.
  if (steps == 16) t.fixedTime = std::max(t.fixedTime, target - t.fixedDeltaTime);

  RunPhase(updateList_, &Component::Update);
  ResumeRoutines();
  RunInvokes();
  RunHooks(Hook::AfterRoutines);
  RunPhase(lateList_, &Component::LateUpdate);

  // Deferred destroys that are due.
  if (!delayedDestroys_.empty()) {
    std::vector<Delayed> due;
    std::vector<Delayed> later;
    for (auto& d : delayedDestroys_) (t.time >= d.due - 1e-9 ? due : later).push_back(d);
    // The rest goes back before anything is destroyed, so destroys requested by the callbacks join
    // the queue and wait for the next frame.
    delayedDestroys_.swap(later);
    for (auto& d : due) {
      Object* o = d.target.get();
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) RunDestroy(go);
      else if (auto* c = dynamic_cast<Component*>(o)) RunDestroy(c);
    }
  }

  // Requested switches run in order, one a frame; a held background load keeps the later ones waiting.
  if (!pendingSwitches_.empty()) {
    PendingSwitch& p = pendingSwitches_.front();
    // A background load reaches 0.9 in one frame and can switch in the next at the earliest, so
    // its caller gets a chance to see it held there.
    if (p.op && p.op->progress < 0.9f) {
      p.op->progress = 0.9f;
    } else if (!p.op || p.op->allowSceneActivation) {
      // Taken off the queue before switching, because Awake in the new scene may request another
      // switch.
      PendingSwitch sw = std::move(p);
      pendingSwitches_.pop_front();
      SwitchToScene(*sw.data);
      if (sw.op) {
        sw.op->progress = 1.0f;
        sw.op->isDone = true;
      }
    }
  }

  Compact();
  // Freed after Compact, which still reads the flags of destroyed components, and before the
  // FrameEnd hooks, which no longer find these objects.
  graveyard_.clear();
  componentGraveyard_.clear();
  RunHooks(Hook::FrameEnd);
}

// ---------------------------------------------------------------- scenes

Scene* Engine::CreateScene(std::string name, int buildIndex) {
  auto s = std::make_unique<Scene>();
  s->name = std::move(name);
  s->buildIndex = buildIndex;
  s->handle = nextSceneHandle_++;
  s->isLoaded = true;
  Scene* raw = s.get();
  // The kept-across-loads scene stays last in look-up order.
  auto pos = keptScene_ ? scenes_.end() - 1 : scenes_.end();
  scenes_.insert(pos, std::move(s));
  activeScene_ = raw;
  return raw;
}

void Engine::DestroySceneObjects(Scene* scene) {
  // A copy is walked, since callbacks may add roots. Those added meanwhile are left in the scene,
  // and SwitchToScene makes further passes for them.
  auto roots = scene->roots;
  // A callback can bring this function back for the same scene; the inner call then leaves the
  // flag and the final sweep to the outer one.
  const bool outer = !scene->destroyingAll;
  scene->destroyingAll = true;
  for (Transform* r : roots)
    if (!r->gameObject().destroyed_) RunDestroy(&r->gameObject());
  if (!outer) return;
  scene->destroyingAll = false;
  // Destroyed objects stay readable until the end of the frame, so their flags can still be asked.
  std::erase_if(scene->roots, [](Transform* t) { return t->gameObject().destroyed_; });
}

void Engine::RequestSceneSwitch(std::shared_ptr<const SceneData> data, AsyncOperationPtr op) {
  if (op) op->progress = 0;
  pendingSwitches_.push_back(PendingSwitch{std::move(data), std::move(op)});
}

// Replaces all scenes but the kept one. The new objects are built inactive and activated only when
// the old ones are gone, so their Awake does not meet the scene being left. The SceneLoaded hooks
// follow their Awake and OnEnable, but come before their Start.
Scene* Engine::SwitchToScene(const SceneData& data) {
  // Build the new scene first, so a file that fails leaves the running scene as it was.
  auto staged = std::make_unique<Scene>();
  staged->name = data.name;
  staged->buildIndex = data.buildIndex;
  staged->handle = nextSceneHandle_++;
  std::vector<GameObject*> roots;
  if (!SceneBuilder::Build(data, staged.get(), roots)) {
    for (GameObject* r : roots) RunDestroy(r);
    return nullptr;
  }
  // Asked afresh each time, because a destroy callback may create another scene.
  auto oldScenes = [this] {
    std::vector<Scene*> v;
    for (auto& s : scenes_)
      if (!s->keptAcrossLoads) v.push_back(s.get());
    return v;
  };
  // Destroy callbacks may create objects in the scenes going away; those go too rather than be
  // left pointing at a scene that no longer exists. Whatever keeps coming back moves on to the new one.
  for (int pass = 0; pass < 8; ++pass) {
    // A pass that finds no roots ends the loop. The limit of eight stops objects that recreate
    // themselves on every destroy from holding up the switch for good.
    bool any = false;
    for (Scene* s : oldScenes()) {
      any |= !s->roots.empty();
      DestroySceneObjects(s);
    }
    if (!any) break;
  }
  for (Scene* s : oldScenes()) {
    for (Transform* r : s->roots) {
      AssignScene(r, staged.get());
      staged->roots.push_back(r);
    }
    s->roots.clear();
  }
  std::erase_if(scenes_, [](auto& s) { return !s->keptAcrossLoads; });
  activeScene_ = nullptr;
  Scene* raw = staged.get();
  raw->isLoaded = true;
  // Placed at the front, which keeps the kept scene last.
  scenes_.insert(scenes_.begin(), std::move(staged));
  activeScene_ = raw;
  Activate(roots);
  RunHooks(Hook::SceneLoaded);
  return raw;
}

// ---------------------------------------------------------------- app events

// In scene order, to components of active objects only; a handler may switch others off meanwhile.
template <typename F>
static void ForEachLiveComponent(const Engine& engine, F&& f) {
  std::vector<Ref<Component>> all;
  engine.ForEachObject(
      [&](GameObject& o) {
        for (auto& c : o.components())
          if (c.get() != &o.transform()) all.emplace_back(c.get());
      },
      false);
  for (auto& r : all)
    if (Component* c = r.get(); c && c->gameObject().activeInHierarchy()) f(*c);
}

void Engine::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  ForEachLiveComponent(*this, [paused](Component& c) { c.OnApplicationPause(paused); });
  RunHooks(paused ? Hook::Pause : Hook::Resume);
}

// Unlike SetPaused it keeps no state, so repeating the same value notifies again.
void Engine::SetFocus(bool focused) {
  ForEachLiveComponent(*this, [focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Engine::Quit() {
  // Only the first request notifies; a handler that asks to quit again returns here.
  if (quitRequested_) return;
  quitRequested_ = true;
  ForEachLiveComponent(*this, [](Component& c) { c.OnApplicationQuit(); });
  RunHooks(Hook::Quit);
}

// ---------------------------------------------------------------- free functions

GameObject* Instantiate(const GameObject& original, std::optional<Vec3> position, std::optional<Quat> rotation,
                        Transform* parent) {
  return Engine::Current().Instantiate(original, position, rotation, parent);
}
GameObject* Instantiate(const GameObject& original, Transform* parent) {
  return Engine::Current().Instantiate(original, std::nullopt, std::nullopt, parent);
}
void Destroy(GameObject* obj, float delay) { Engine::Current().Destroy(obj, delay); }
void Destroy(Component* c, float delay) { Engine::Current().Destroy(c, delay); }
void DestroyImmediate(GameObject* obj) { Engine::Current().DestroyImmediate(obj); }
void DestroyImmediate(Component* c) { Engine::Current().DestroyImmediate(c); }
void DontDestroyOnLoad(GameObject* obj) { Engine::Current().DontDestroyOnLoad(obj); }

// Matches the first name of the path against this object and the rest against its children:
// "Car/Wheel" needs an object Car with a direct child Wheel. Among siblings with the same name
// each is tried until one leads to the full path. Inactive objects are found too, destroyed ones
// are not.
static GameObject* FindUnder(Transform* t, std::string_view path) {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  if (!t->gameObject().alive() || t->gameObject().name != head) return nullptr;
  if (slash == std::string_view::npos) return &t->gameObject();
  std::string_view rest = path.substr(slash + 1);
  for (Transform* c : t->children())
    if (GameObject* g = FindUnder(c, rest)) return g;
  return nullptr;
}

GameObject* FindByPath(std::string_view path) {
  // One leading slash is dropped, so "/Car" and "Car" find the same root. Scenes are searched in
  // list order and the first match wins.
  if (!path.empty() && path[0] == '/') path.remove_prefix(1);
  for (auto& s : Engine::Current().scenes())
    for (Transform* r : s->roots)
      if (GameObject* g = FindUnder(r, path)) return g;
  return nullptr;
}

}  // namespace engine

namespace engine {

// Copies the tree first and redirects references in a second pass, because a field may point to an
// object copied later than its holder. A reference to something inside the original tree comes to
// point at its copy; one to anything outside stays as it is. Only reflected fields with a remap
// function are visited.
GameObject* Engine::Clone(const GameObject& original, Transform* parent, Scene* scene) {
  std::vector<std::pair<Object*, Object*>> pairs;
  GameObject* clone = CloneTree(original, parent, scene, pairs);
  std::unordered_map<Object*, Object*> map(pairs.begin(), pairs.end());
  Remapper remap = [&map](Object* o) -> Object* {
    auto it = map.find(o);
    return it == map.end() ? o : it->second;
  };
  for (auto& [from, to] : pairs) {
    auto* c = dynamic_cast<Component*>(to);
    if (!c) continue;
    for (const auto& f : c->type_->fields)
      if (f.remap) f.remap(*c, remap);
  }
  return clone;
}

}  // namespace engine

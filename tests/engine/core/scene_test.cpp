// Scenes: the build list, loading at once and in the background, what a switch destroys and
// creates, prefab templates and prefab instances inside scene files.
#include <sys/stat.h>

#include "CoreTestKit.h"
#include "SceneFolder.h"
#include "engine/core/Scene.h"

using namespace engine;
using core_test::Entries;
using core_test::Holder;
using core_test::IndexOf;
using core_test::Journal;
using core_test::Logged;
using core_test::Near;
using core_test::Probe;
using V = std::vector<std::string>;

namespace {

// Exercises scene loading against a small set of files that SetUp writes: a build list, three
// scenes and two prefabs. The tests load these scenes at once, at the end of a frame or in the
// background, then look at the active scene, the objects found by name and the journal in which
// probes record their callbacks under their labels. Later tests add or replace files and load
// scene text directly to reach self-containing prefabs, broken prefabs and repeated overrides. The
// build list must be written before it is loaded, and loaded again after a change.
class SceneTest : public core_test::CoreTest {
 protected:
  void SetUp() override {
    // The position in this list is the build index: Loading 0, Home 1, Level 2. The tests rely on
    // these numbers.
    folder.BuildList(R"(["Loading", "Home", "Level"])");
    folder.Scene("Loading", R"({"objects": []})");
    // The labels menu and button prefix the journal entries, so a parent and its child can be told
    // apart in the order of callbacks.
    folder.Scene("Home", R"({"objects": [
      {"name": "Menu", "components": [{"type": "Probe", "label": "menu"}],
       "children": [{"name": "Button", "components": [{"type": "Probe", "label": "button"}]}]}
    ]})");
    // Two instances of one prefab, the first with a name, a position and overrides, the second
    // plain for comparison. An override without a path goes to the instance's root, one with a
    // path to the child it leads to. Spectator refers into the first instance from outside, once
    // to its root and once to the probe in its Body.
    folder.Scene("Level", R"({"objects": [
      {"name": "Track", "components": [{"type": "Probe", "label": "track"}]},
      {"prefab": "Car", "name": "Player", "id": 1, "position": [0, 0, 5],
       "overrides": [{"component": "Holder", "field": "speed", "value": 9},
                     {"path": "Body", "component": "Probe", "field": "label", "value": "player body"}]},
      {"prefab": "Car", "id": 3},
      {"name": "Spectator", "components": [{"type": "Holder", "target": {"ref": 1}, "probe": {"ref": 1, "path": "Body"}}]}
    ]})");
    // Id 2 belongs to the probe component and not to the Body object. The holder's reference to it
    // has to be resolved anew within each instance, or two cars would share one probe.
    folder.Prefab("Car", R"({"objects": [
      {"name": "Car", "tag": "Vehicle", "components": [{"type": "Holder", "speed": 3, "count": 2, "probe": {"ref": 2}}],
       "children": [{"name": "Body", "components": [{"type": "Probe", "id": 2, "label": "body"}]}]}
    ]})");
    // No scene file uses Crate, so the template test starts with it not yet loaded.
    folder.Prefab("Crate", R"({"objects": [
      {"name": "Crate", "tag": "Box", "components": [{"type": "Probe", "label": "crate"}]}
    ]})");
    ASSERT_TRUE(SceneManager::LoadBuildList());
  }
  // A member and not a local of SetUp, so that tests can write further files or replace the build
  // list.
  core_test::SceneFolder folder;
};

// Asks for a scene from its Update, by name or by index.
class Loader : public Component {
 public:
  std::string name;
  // -1 stands for no request, as does an empty name. When both are set the index wins and the name
  // is dropped.
  int index = -1;
  void Update() override {
    if (index >= 0) SceneManager::LoadScene(index);
    else if (!name.empty()) SceneManager::LoadScene(name);
    // Makes the request a single one: the loader is kept across switches and would otherwise ask
    // for the scene again in the next frame.
    index = -1;
    name.clear();
  }
};

TEST_F(SceneTest, TheBuildListGivesIndicesAndNames) {
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
  EXPECT_EQ(SceneManager::SceneNameAt(0), "Loading");
  EXPECT_EQ(SceneManager::SceneNameAt(1), "Home");
  EXPECT_EQ(SceneManager::BuildIndexOf("Level"), 2);
  EXPECT_EQ(SceneManager::BuildIndexOf("Nope"), -1);
  // One past the last index and one before the first both give an empty name and not an
  // out-of-range read.
  EXPECT_EQ(SceneManager::SceneNameAt(3), "");
  EXPECT_EQ(SceneManager::SceneNameAt(-1), "");

  ASSERT_TRUE(SceneManager::LoadSceneNow("Home"));
  Scene* s = SceneManager::GetActiveScene();
  EXPECT_EQ(s->name, "Home");
  EXPECT_EQ(s->buildIndex, 1);

  // An object in place of the list, a list of numbers in place of names, and a text that ends
  // before its closing bracket.
  for (const char* bad : {R"({"not": "a list"})", "[1, 2]", "[\"Home\""}) {
    SCOPED_TRACE(bad);
    folder.BuildList(bad);
    Log::ClearCaptured();
    EXPECT_FALSE(SceneManager::LoadBuildList());
    EXPECT_EQ(ErrorCount(), 1u) << Errors();
    EXPECT_TRUE(Log::Contains("build.json"));
  }
}

TEST_F(SceneTest, LoadingByNameOrIndexTakesEffectAtTheEndOfTheFrame) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Home"));
  Loader* loader = E().CreateGameObject("Loader")->AddComponent<Loader>();
  // Keeps the loader through the switches, so the same one can ask for all three scenes in turn.
  DontDestroyOnLoad(&loader->gameObject());
  Frame();
  Journal().clear();

  struct Case {
    std::string name;
    int index;
    std::string expect;
  };
  // Starting from Home, the rows go to Level by index, back to Home by name and to Loading by
  // index 0. Each leads away from the scene before it, so a request that did nothing would show,
  // and 0 proves that the first index is not taken for no request.
  for (const Case& c : {Case{"", 2, "Level"}, Case{"Home", -1, "Home"}, Case{"", 0, "Loading"}}) {
    SCOPED_TRACE(c.expect);
    // Copied before the frame, since the scene it is read from is gone afterwards.
    std::string before = SceneManager::GetActiveScene()->name;
    loader->name = c.name;
    loader->index = c.index;
    Journal().clear();
    Frame();
    EXPECT_EQ(SceneManager::GetActiveScene()->name, c.expect);
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex, SceneManager::BuildIndexOf(c.expect));
    // Of the three scenes only Home has the menu probe. The request is made during Update, so a
    // switch carried out on the spot would destroy the probe before its LateUpdate of the same
    // frame.
    if (before == "Home") {
      EXPECT_LT(IndexOf("menu:LateUpdate"), IndexOf("menu:OnDestroy")) << "the old scene finishes its frame";
    }
  }
}

TEST_F(SceneTest, ASwitchDestroysTheOldSceneBeforeTheNewOneIsCreated) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Home"));
  // Handles and not raw pointers, because both are tested after their objects are destroyed.
  Ref<GameObject> menu(GameObject::Find("Menu"));
  Ref<Probe> button(FindByPath("Menu/Button")->GetComponent<Probe>());
  Frame();
  Journal().clear();

  ASSERT_TRUE(SceneManager::LoadSceneNow("Level"));
  EXPECT_FALSE(menu);
  EXPECT_FALSE(button);
  V order = Entries({"OnDestroy", "Awake"});
  // Five entries are expected, two destroyed probes of Home and three waking ones of Level. The
  // fatal bound keeps begin() + 2 within the vector and leaves something for the loop to check.
  ASSERT_GE(order.size(), 4u);
  // The parent goes before its child, and both go before anything of Level wakes.
  EXPECT_EQ(V(order.begin(), order.begin() + 2), (V{"menu:OnDestroy", "button:OnDestroy"}));
  for (size_t i = 2; i < order.size(); ++i) EXPECT_NE(order[i].find("Awake"), std::string::npos) << order[i];
  EXPECT_EQ(GameObject::Find("Menu"), nullptr);
  EXPECT_NE(GameObject::Find("Track"), nullptr);
  // An old scene that was emptied but not removed from the engine would appear here as a second
  // entry.
  EXPECT_EQ(E().scenes().size(), 1u);
}

TEST_F(SceneTest, ABackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Home"));

  // A kept object waits for the operation in a routine.
  class Waiter : public Component {
   public:
    // Suspends until the operation is done, then notes the frame and the active scene it wakes up
    // in. The operation is taken by value, so the coroutine has its own copy while suspended.
    Routine Await(AsyncOperationPtr op) {
      co_await op;
      doneAt = Time::frameCount();
      sceneThen = SceneManager::GetActiveScene()->name;
    }
    // -1 means that the routine has not resumed yet.
    long doneAt = -1;
    std::string sceneThen;
  };
  GameObject* keeper = E().CreateGameObject("Keeper");
  DontDestroyOnLoad(keeper);
  auto* waiter = keeper->AddComponent<Waiter>();

  AsyncOperationPtr op = SceneManager::LoadSceneAsync("Level");
  ASSERT_NE(op, nullptr);
  // Set before any frame has run, so the load has no chance to finish first.
  op->allowSceneActivation = false;
  waiter->StartCoroutine(waiter->Await(op));
  EXPECT_FALSE(op->isDone);
  EXPECT_LT(op->progress, 0.9f);

  // An unheld load finishes within two frames, so over 30 it is the hold, and not a slow load,
  // that keeps progress at 0.9.
  for (int i = 0; i < 30; ++i) {
    Frame();
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
  }
  EXPECT_EQ(SceneManager::GetActiveScene()->name, "Home");
  EXPECT_NE(GameObject::Find("Menu"), nullptr) << "the running scene carries on meanwhile";
  EXPECT_EQ(waiter->doneAt, -1);

  op->allowSceneActivation = true;
  Frame();
  // Read straight after the frame that made the switch, as the reference for the routine, which
  // must resume one frame later.
  long switchedAt = Time::frameCount();
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(SceneManager::GetActiveScene()->name, "Level");
  EXPECT_EQ(GameObject::Find("Menu"), nullptr);
  Frame();
  EXPECT_EQ(waiter->doneAt, switchedAt + 1) << "the waiting routine goes on in the next frame";
  EXPECT_EQ(waiter->sceneThen, "Level");

  // Without holding, the load is done within two frames.
  AsyncOperationPtr quick = SceneManager::LoadSceneAsync(1);
  t.Frames(2);
  EXPECT_TRUE(quick->isDone);
  EXPECT_EQ(SceneManager::GetActiveScene()->name, "Home");
}

TEST_F(SceneTest, AMissingSceneIsOneErrorAndTheRunningSceneStays) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Home"));
  Ref<GameObject> menu(GameObject::Find("Menu"));
  struct Case {
    const char* name;
    // Rows with a result check it inside the call: the immediate load gives false, and a
    // background load gives an operation that is already done, not null, so its caller has
    // something to query.
    std::function<void()> load;
    const char* mentions;
  };
  // Ghost is listed but has no file, which separates a missing file from an unknown name. The list
  // has to be loaded again, as SetUp read the earlier one.
  folder.BuildList(R"(["Loading", "Home", "Level", "Ghost"])");
  ASSERT_TRUE(SceneManager::LoadBuildList());
  const Case cases[] = {
      {"not in the build list", [] { EXPECT_FALSE(SceneManager::LoadSceneNow("Nope")); }, "Nope"},
      {"no such file", [] { EXPECT_FALSE(SceneManager::LoadSceneNow("Ghost")); }, "Ghost"},
      {"index out of range", [] { SceneManager::LoadScene(9); }, "9"},
      {"by name at the end of the frame", [] { SceneManager::LoadScene("Nope"); }, "Nope"},
      {"in the background", [] { EXPECT_TRUE(SceneManager::LoadSceneAsync("Nope")->isDone); }, "Nope"},
      {"in the background by index", [] { EXPECT_TRUE(SceneManager::LoadSceneAsync(-4)->isDone); }, "-4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::ClearCaptured();
    c.load();
    // Needed by the rows that only file a request. The count comes after it, so an immediate load
    // that reported a second time would be caught too.
    Frame();
    EXPECT_EQ(ErrorCount(), 1u) << Errors();
    EXPECT_TRUE(Log::Contains(c.mentions)) << Errors();
    EXPECT_TRUE(menu);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Home");
  }
}

// A scene or prefab file that is a named pipe (which a blocking read would wait on for ever) or a
// folder: one error naming the file, and the running scene stays.
TEST_F(SceneTest, ASceneOrPrefabThatIsNoFileIsOneError) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Home"));
  const auto& root = folder.root();
  ASSERT_EQ(::mkfifo((root / "scenes" / "Piped.json").c_str(), 0600), 0);
  std::filesystem::create_directories(root / "scenes" / "Folder.json");
  ASSERT_EQ(::mkfifo((root / "prefabs" / "PipedCrate.json").c_str(), 0600), 0);
  std::filesystem::create_directories(root / "prefabs" / "FolderCrate.json");
  folder.BuildList(R"(["Loading", "Home", "Piped", "Folder"])");
  ASSERT_TRUE(SceneManager::LoadBuildList());
  struct Case {
    const char* name;
    std::function<void()> load;
    const char* mentions;
  };
  const Case cases[] = {
      {"scene: a pipe", [] { EXPECT_FALSE(SceneManager::LoadSceneNow("Piped")); }, "Piped.json: a named pipe"},
      {"scene: a folder", [] { EXPECT_FALSE(SceneManager::LoadSceneNow("Folder")); }, "Folder.json: a folder"},
      {"prefab: a pipe", [] { EXPECT_EQ(Resources::Load("PipedCrate"), nullptr); }, "PipedCrate.json: a named pipe"},
      {"prefab: a folder", [] { EXPECT_EQ(Resources::Load("FolderCrate"), nullptr); }, "FolderCrate.json: a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::ClearCaptured();
    c.load();
    Frame();
    EXPECT_EQ(ErrorCount(), 1u) << Errors();
    EXPECT_TRUE(Log::Contains(c.mentions)) << Errors();
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Home");
  }
}

TEST_F(SceneTest, PrefabTemplatesAreInactiveAndInstantiable) {
  GameObject* crate = Resources::Load("Crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_TRUE(crate->isTemplate());
  EXPECT_FALSE(crate->activeInHierarchy());
  EXPECT_EQ(GameObject::FindWithTag("Box"), nullptr) << "templates are not part of a scene";
  EXPECT_EQ(FindObjectOfType<Probe>(true), nullptr);
  EXPECT_EQ(Resources::Load("Crate"), crate) << "loaded once per run";
  EXPECT_EQ(Resources::Load("NoSuchPrefab"), nullptr);
  t.Frames(2);
  EXPECT_TRUE(Journal().empty()) << "a template gets no callbacks";

  GameObject* a = Instantiate(*crate, Vec3{1, 2, 3}, std::nullopt);
  // Checked before any frame runs, so Awake and OnEnable must happen inside Instantiate; Start
  // follows with the next frame.
  EXPECT_EQ(Journal(), (V{"crate:Awake", "crate:OnEnable"}));
  EXPECT_FALSE(a->isTemplate());
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_TRUE(Near(a->transform().position(), {1, 2, 3}));
  EXPECT_EQ(GameObject::FindWithTag("Box"), a);
  Frame();
  EXPECT_TRUE(Logged("crate:Start"));

  // A template outlives scene switches.
  ASSERT_TRUE(SceneManager::LoadSceneNow("Home"));
  EXPECT_EQ(Resources::Load("Crate"), crate);
  GameObject* b = Instantiate(*crate);
  // The copy joins the scene that is active now, not the one that was active when the template was
  // loaded.
  EXPECT_EQ(b->scene(), SceneManager::GetActiveScene());
}

TEST_F(SceneTest, APrefabInstanceInASceneFileTakesItsOverrides) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Level"));
  GameObject* player = GameObject::Find("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(Near(player->transform().position(), {0, 0, 5}));
  EXPECT_EQ(player->tag, "Vehicle");
  auto* h = player->GetComponent<Holder>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->speed, 9) << "overridden";
  EXPECT_EQ(h->count, 2) << "from the prefab";
  Probe* body = FindByPath("Player/Body")->GetComponent<Probe>();
  EXPECT_EQ(body->label, "player body");
  // Both cars were made from the same reference to id 2, so this fails if it still points at the
  // template or at the other car.
  EXPECT_EQ(h->probe.get(), body) << "the prefab's own reference points into this instance";

  // This can only be the second instance, since the first one is named Player and searches pass
  // templates by.
  GameObject* plain = GameObject::Find("Car");
  ASSERT_NE(plain, nullptr) << "an instance without a name keeps the prefab's";
  EXPECT_EQ(plain->GetComponent<Holder>()->speed, 3);
  EXPECT_EQ(FindByPath("Car/Body")->GetComponent<Probe>()->label, "body");

  auto* spectator = GameObject::Find("Spectator")->GetComponent<Holder>();
  // Id 1 stands for the root of the instance, and the path Body leads from there to the probe
  // below.
  EXPECT_EQ(spectator->target.get(), player);
  EXPECT_EQ(spectator->probe.get(), body);

  GameObject* tmpl = Resources::Load("Car");
  EXPECT_EQ(tmpl->GetComponent<Holder>()->speed, 3) << "the template is untouched";
  EXPECT_EQ(tmpl->transform().Find("Body")->gameObject().GetComponent<Probe>()->label, "body");
  // The first car's probe wakes as 'player body', so overrides have to be written before Awake
  // runs. The order is that of the file, and there is no entry for the template.
  EXPECT_EQ(Entries({"Awake"}), (V{"track:Awake", "player body:Awake", "body:Awake"}));
}

TEST_F(SceneTest, APrefabThatContainsItselfIsAnError) {
  // Building Loop needs Loop again, which would go on without end if the loader did not notice.
  folder.Prefab("Loop", R"({"objects": [{"name": "Loop", "children": [{"prefab": "Loop"}]}]})");
  Log::ClearCaptured();
  EXPECT_EQ(t.LoadSceneText(R"({"objects": [{"prefab": "Loop"}]})", "Nest"), nullptr);
  EXPECT_EQ(ErrorCount(), 1u) << Errors();
  EXPECT_TRUE(Log::Contains("Loop")) << Errors();
  EXPECT_TRUE(Log::Contains("Nest.json")) << Errors();
}

TEST_F(SceneTest, ABrokenPrefabFailsTheSceneWithOneError) {
  folder.Prefab("Bad", R"({"objects": [{"name": "Bad", "components": [{"type": "Holder", "speed": "fast"}]}]})");
  Log::ClearCaptured();
  EXPECT_EQ(t.LoadSceneText(R"({"objects": [{"name": "Here", "children": [{"prefab": "Bad"}]}]})", "Uses"), nullptr);
  EXPECT_EQ(ErrorCount(), 1u) << Errors();
  // One message has to carry the whole chain: the scene being loaded, the prefab file at fault and
  // the field in it.
  for (const char* part : {"Uses.json", "Bad.json", "speed"}) EXPECT_TRUE(Log::Contains(part)) << part << "\n" << Errors();

  Log::ClearCaptured();
  // Asking again for a prefab that failed gives its own error once more and not a silent null.
  EXPECT_EQ(Resources::Load("Bad"), nullptr);
  EXPECT_EQ(ErrorCount(), 1u) << Errors();
}

// Two writes to one field of one component in a file: the last one counts, and the references of
// the first one, pointing into a list the second replaced, are dropped rather than written.
TEST_F(SceneTest, AFieldSetTwiceKeepsTheLastValue) {
  folder.Prefab("Rack", R"({"objects": [{"name": "Rack", "components": [{"type": "Holder"}]}]})");
  folder.Prefab("Bare", R"({"objects": [{"name": "Bare"}]})");
  // Rack's first list has one element and its second three. If the first reference were still
  // written, slot 0 would hold A instead of B. The handler 'Nothing' is replaced by an empty list
  // and so never fails the load. In Bare, the reference to the unknown id 99 is replaced by an
  // override, which shows that overrides come after the components added to the instance and that
  // dropped references are not looked up.
  ASSERT_NE(t.LoadSceneText(R"({"objects": [
    {"name": "A", "id": 1}, {"name": "B", "id": 2},
    {"prefab": "Rack", "overrides": [
      {"component": "Holder", "field": "targets", "value": [{"ref": 1}]},
      {"component": "Holder", "field": "targets", "value": [{"ref": 2}, {"ref": 1}, {"ref": 2}]},
      {"component": "Holder", "field": "onFire", "value": [{"target": {"ref": 1}, "handler": "Nothing"}]},
      {"component": "Holder", "field": "onFire", "value": []},
      {"component": "Holder", "field": "speed", "value": 1},
      {"component": "Holder", "field": "speed", "value": 2}]},
    {"prefab": "Bare", "components": [{"type": "Holder", "targets": [{"ref": 99}], "count": 1}],
     "overrides": [{"component": "Holder", "field": "targets", "value": [{"ref": 1}, {"ref": 2}]}]}
  ]})"),
            nullptr)
      << Errors();
  auto* rack = GameObject::Find("Rack")->GetComponent<Holder>();
  ASSERT_EQ(rack->targets.size(), 3u);
  EXPECT_EQ(rack->targets[0]->name, "B");
  EXPECT_EQ(rack->targets[1]->name, "A");
  EXPECT_TRUE(rack->onFire.calls.empty());
  EXPECT_EQ(rack->speed, 2);
  auto* bare = GameObject::Find("Bare")->GetComponent<Holder>();
  ASSERT_EQ(bare->targets.size(), 2u);
  EXPECT_EQ(bare->targets[1]->name, "B");
  // The override replaced targets alone; the other field of the same component keeps its value
  // from the file.
  EXPECT_EQ(bare->count, 1);
}

// Destroy callbacks that create objects while the old scene goes away.
TEST_F(SceneTest, ObjectsCreatedWhileASceneUnloadsGoWithIt) {
  class Mourner : public Component {
   public:
    // Runs in the middle of the unload, so the new object appears while its scene is being
    // emptied.
    void OnDestroy() override { E().CreateGameObject("Orphan")->AddComponent<Probe>(); }
    // A local class has no fixture object to call E() on, so it asks for the current engine
    // itself.
    static Engine& E() { return Engine::Current(); }
  };
  ASSERT_TRUE(SceneManager::LoadSceneNow("Home"));
  E().CreateGameObject("Sad")->AddComponent<Mourner>();
  ASSERT_TRUE(SceneManager::LoadSceneNow("Level"));
  EXPECT_EQ(GameObject::Find("Orphan"), nullptr);
  // Shows that the orphan did exist and was destroyed with its callback. Its probe has no label,
  // so the entry carries the object's name.
  EXPECT_TRUE(Logged("Orphan:OnDestroy"));
  t.Frames(2);
  ASSERT_TRUE(SceneManager::LoadSceneNow("Home"));
  t.Frames(2);
  // Each root must name the scene that lists it; an object left over from an unload would break
  // this link. The extra switch and frames above give such leftovers time to surface.
  for (auto& s : E().scenes())
    for (Transform* r : s->roots) EXPECT_EQ(r->gameObject().scene(), s.get());
}

}  // namespace

TEST_F(SceneTest, BackgroundLoadsRequestedTogetherRunInOrder) {
  ASSERT_TRUE(SceneManager::LoadSceneNow("Home"));
  AsyncOperationPtr first = SceneManager::LoadSceneAsync("Level");
  // Holds the first load from the start, so that the second, which is free to go, has to queue
  // behind it.
  first->allowSceneActivation = false;
  AsyncOperationPtr second = SceneManager::LoadSceneAsync("Home");
  t.Frames(10);
  EXPECT_FALSE(first->isDone);
  EXPECT_FALSE(second->isDone) << "a held load keeps the later ones waiting";
  // Home is also what the second request asks for, so this line shows only that Level has not come
  // in; isDone above rules out the second load.
  EXPECT_EQ(SceneManager::GetActiveScene()->name, "Home");

  first->allowSceneActivation = true;
  // One frame is enough, as the ten before it have already brought the first load to its hold.
  t.Frames(1);
  EXPECT_TRUE(first->isDone);
  EXPECT_EQ(SceneManager::GetActiveScene()->name, "Level");
  t.Frames(3);
  EXPECT_TRUE(second->isDone) << "neither request is lost";
  EXPECT_EQ(SceneManager::GetActiveScene()->name, "Home");
}

TEST_F(SceneTest, ASceneEventCanSwitchItsTargetObjectOnAndOff) {
  ASSERT_NE(t.LoadSceneText(R"({"objects": [
      {"name": "Panel", "id": 1},
      {"name": "Button", "components": [{"type": "Holder", "onFire": [
          {"target": {"ref": 1}, "handler": "SetActive", "arg": false}]}]}
    ]})"), nullptr);
  GameObject* panel = GameObject::Find("Panel");
  ASSERT_NE(panel, nullptr);
  // Fires the call stored in the file, with false as its fixed argument.
  GameObject::Find("Button")->GetComponent<core_test::Holder>()->Fire();
  EXPECT_FALSE(panel->activeSelf());

  Log::ClearCaptured();
  // The same scene with a text for the flag fails on loading, so the argument's type is checked
  // then and not when the event fires.
  EXPECT_EQ(t.LoadSceneText(R"({"objects": [
      {"name": "Panel", "id": 1},
      {"name": "Button", "components": [{"type": "Holder", "onFire": [
          {"target": {"ref": 1}, "handler": "SetActive", "arg": "yes"}]}]}
    ]})"), nullptr) << "SetActive takes true or false";
  EXPECT_TRUE(Log::Contains("handler 'SetActive' takes bool"));
}

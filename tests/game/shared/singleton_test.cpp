// Singleton<T>: finding the scene's one object, creating it from its template, quitting, and
// starting afresh with every engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "TestEngine.h"
#include "engine/core/Reflect.h"
#include "game/shared/Singleton.h"

namespace fs = std::filesystem;

namespace {

// Exercises Singleton<T> through a minimal component that can ask for its own instance while it is
// being created. The fixture gives each test an empty assets folder, and a test that needs
// creation to work writes the template itself. Instance is then called with none, one or several
// probes in the scene, and the number of probe objects shows whether a copy was made. The probe's
// static members outlive a test, so SetUp resets them.
class SingletonProbe : public Singleton<SingletonProbe> {
 public:
  // Set by the test: the creation callback asks for the instance, as real subclasses may.
  inline static bool askInAwake = false;
  inline static SingletonProbe* seenInAwake = nullptr;
  void Awake() override {
    if (askInAwake) seenInAwake = Instance();
  }
};

class SingletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterComponent<SingletonProbe>("SingletonProbe");
    SingletonProbe::askInAwake = false;
    SingletonProbe::seenInAwake = nullptr;
    root = fs::temp_directory_path() / ("singleton_test_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "prefabs");
    engine::SceneManager::SetAssetsRoot(root);
  }
  void TearDown() override { fs::remove_all(root); }

  // The object in the template is called FromTemplate on purpose, so a test can tell that Instance
  // renamed the copy after the type. Passing "[]" gives a template whose object lacks the probe.
  void WriteTemplate(const std::string& components = R"([{"type": "SingletonProbe"}])") {
    std::ofstream(root / "prefabs" / "SingletonProbe.json")
        << R"({"objects": [{"name": "FromTemplate", "components": )" << components << "}]}";
  }
  // The component is added first and the object switched off afterwards, so a hidden probe is a
  // complete one that is merely inactive.
  engine::GameObject* MakeProbe(const std::string& name, bool active = true) {
    auto* o = t.engine.CreateGameObject(name);
    o->AddComponent<SingletonProbe>();
    o->SetActive(active);
    return o;
  }
  // Counts inactive probes too. Without that, a hidden object or an unwanted hidden copy would go
  // unnoticed.
  static int ProbeObjects() { return static_cast<int>(engine::FindObjectsOfType<SingletonProbe>(true).size()); }

  testing_support::TestEngine t;
  fs::path root;
};

// The hidden probe is made first, so returning First shows that inactive objects are passed over.
// A template is available, so a needless copy would raise the count from 3 to 4.
TEST_F(SingletonTest, ReturnsTheFirstActiveObjectAndCreatesNothingWhenThereAreSeveral) {
  WriteTemplate();
  MakeProbe("Hidden", false);
  auto* first = MakeProbe("First");
  MakeProbe("Second");

  EXPECT_EQ(SingletonProbe::Instance(), first->GetComponent<SingletonProbe>());
  EXPECT_EQ(ProbeObjects(), 3);
}

TEST_F(SingletonTest, CreatesOneObjectFromTheTemplateNamedAfterTheType) {
  WriteTemplate();
  SingletonProbe* made = SingletonProbe::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name, "SingletonProbe");
  EXPECT_TRUE(made->gameObject().activeInHierarchy());

  EXPECT_EQ(SingletonProbe::Instance(), made);
  EXPECT_EQ(ProbeObjects(), 1);
}

// Awake runs while the outer Instance call is still creating the object. The inner call has to
// find that same object, otherwise it would make a second one or never end.
TEST_F(SingletonTest, CreationCallbackAskingAgainGetsTheNewObject) {
  WriteTemplate();
  SingletonProbe::askInAwake = true;
  SingletonProbe* made = SingletonProbe::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(SingletonProbe::seenInAwake, made);
  EXPECT_EQ(ProbeObjects(), 1);
}

// The count of 2 is the hidden probe plus the new copy: the hidden one is neither returned nor
// switched on nor removed.
TEST_F(SingletonTest, OneInactiveObjectIsNotReturnedAndATemplateCopyIsMade) {
  WriteTemplate();
  auto* hidden = MakeProbe("Hidden", false);
  SingletonProbe* got = SingletonProbe::Instance();
  ASSERT_NE(got, nullptr);
  EXPECT_NE(got, hidden->GetComponent<SingletonProbe>());
  EXPECT_EQ(ProbeObjects(), 2);
}

// The first call proves that the instance can be found, so the null after Quit is due to quitting
// alone. The template is in place as well, and still no copy may be made.
TEST_F(SingletonTest, EmptyAfterQuitEvenWithTheObjectAlive) {
  WriteTemplate();
  auto* o = MakeProbe("Alive");
  ASSERT_NE(SingletonProbe::Instance(), nullptr);
  t.engine.Quit();
  EXPECT_EQ(SingletonProbe::Instance(), nullptr);
  EXPECT_TRUE(o->alive());
  EXPECT_EQ(ProbeObjects(), 1);
}

// The second engine is built while the first, already quit, still exists. The quit state must not
// stick to the type, or its singleton would stay empty for the rest of the process.
TEST_F(SingletonTest, QuittingDoesNotCarryOverToTheNextEngine) {
  MakeProbe("Alive");
  t.engine.Quit();
  ASSERT_EQ(SingletonProbe::Instance(), nullptr);
  testing_support::TestEngine next;
  auto* o = next.engine.CreateGameObject("Again");
  auto* p = o->AddComponent<SingletonProbe>();
  EXPECT_EQ(SingletonProbe::Instance(), p);
}

// A failed creation logs once and is not remembered. Once the template file exists, the next call
// succeeds in the same engine.
TEST_F(SingletonTest, MissingTemplateIsOneErrorAndTheNextCallTriesAgain) {
  EXPECT_EQ(SingletonProbe::Instance(), nullptr);
  EXPECT_EQ(engine::Log::Count("no resource template 'SingletonProbe'"), 1u);
  EXPECT_EQ(ProbeObjects(), 0);

  WriteTemplate();
  SingletonProbe* made = SingletonProbe::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name, "SingletonProbe");
}

TEST_F(SingletonTest, TemplateWithoutTheComponentLeavesItEmptyAndTheObjectInTheScene) {
  WriteTemplate("[]");
  EXPECT_EQ(SingletonProbe::Instance(), nullptr);
  EXPECT_NE(engine::GameObject::Find("SingletonProbe"), nullptr);
}

// The instance is looked up once before the object is destroyed, so a stale remembered pointer
// would show up in the second lookup.
TEST_F(SingletonTest, DestroyedObjectIsForgottenAndTheNextCallFindsTheNewOne) {
  auto* old = MakeProbe("Old");
  ASSERT_EQ(SingletonProbe::Instance(), old->GetComponent<SingletonProbe>());
  engine::DestroyImmediate(old);
  auto* fresh = MakeProbe("Fresh");
  EXPECT_EQ(SingletonProbe::Instance(), fresh->GetComponent<SingletonProbe>());
}

}  // namespace

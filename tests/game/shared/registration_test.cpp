// The shared components as scene files use them: every type, scene-set field and handler by name,
// and the shipped loader template.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestEngine.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/shared/SceneLoader.h"
#include "game/shared/SharedTypes.h"
#include "game/shared/UIConnectionError.h"

namespace {

// Drives the shared components the way scene data does, through strings instead of C++ members.
// SetUp registers the UI, audio and shared types first, because scene text, handler lookups and
// templates find their types by registered name. From there the tests go from a scene that wires
// up component fields, to handler lookup in the type registry, to a message sent to a live object,
// and last to the loader built from the shipped assets. A renamed field, handler or type therefore
// fails here even though the C++ still compiles.
class RegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterUiComponents();
    engine::RegisterAudioComponents();
    RegisterSharedComponents();
  }
  // The time scale is set through a static call and not through t, so it is put back to 1 here in
  // case a test or a component changed it.
  void TearDown() override { engine::Time::SetTimeScale(1); }
  testing_support::TestEngine t;
};

// The ids 2 to 8 tie the fields to objects in the same text. A ref holds the id of an object even
// where the field is a component: textNotice points at 4, the Label object that carries the Text.
// Loading must succeed, and after one frame no component may have logged that a reference is
// missing.
TEST_F(RegistrationTest, EveryTypeTakesItsSceneFieldsByName) {
  const char* scene = R"({"objects": [
    {"name": "Loader", "components": [{"type": "SceneLoader", "LoadingMenuObj": {"ref": 2}}],
     "children": [{"name": "Panel", "id": 2, "active": false}]},
    {"name": "Checker", "components": [{"type": "UnLockModeChecker", "textNotice": {"ref": 4}, "Notice": {"ref": 3}}],
     "children": [{"name": "Notice", "id": 3, "active": false,
                   "children": [{"name": "Label", "id": 4, "components": [{"type": "Text"}]}]}]},
    {"name": "Sounds", "id": 5, "components": [
      {"type": "AudioSource", "playOnAwake": false},
      {"type": "SoundController", "BtnSound": "click", "BackSound": "back", "EngineSound": "engine",
       "LevComptSound": "complete", "HornSound": "horn", "CheckPointSound": "checkpoint",
       "audioSources": [{"ref": 5}]}]},
    {"name": "Music", "components": [{"type": "AudioSource"},
      {"type": "PlayBackGroundMusic", "_buttonTapSource": {"ref": 5}}]},
    {"name": "Connection", "components": [{"type": "UIConnectionError", "pnlConnectionError": {"ref": 6},
                                           "dialog": {"ref": 7}}],
     "children": [{"name": "Panel", "id": 6, "active": false, "children": [{"name": "Dialog", "id": 7}]}]},
    {"name": "Fade", "components": [{"type": "FadeManager", "imgFade": {"ref": 8}}],
     "children": [{"name": "Black", "id": 8, "active": false, "components": [{"type": "Image"}]}]},
    {"name": "Sky", "components": [{"type": "CheckTimeSkyBox", "texttureDay": "day", "texttureNight": "night"}]},
    {"name": "Old", "components": [{"type": "UIBase"}, {"type": "UICarrier"}, {"type": "UIHome"}]}
  ]})";
  const auto& log = engine::Log::Captured();
  // The last log line is added to the failure message. It is read only after the empty check,
  // because back() on an empty container is undefined.
  ASSERT_NE(t.LoadSceneText(scene), nullptr) << (log.empty() ? "" : log.back().text);
  // One frame lets the components start, so that complaints made at start are in the log before it
  // is searched.
  t.Frames(1);
  EXPECT_FALSE(engine::Log::Contains("is not set"));
  EXPECT_FALSE(engine::Log::Contains("has no first source"));
}

// The names must match letter for letter, including uneven ones such as playBackSound beside
// PlayHornSound. Scene files hold them as plain strings, so the compiler can't catch a mismatch.
TEST_F(RegistrationTest, ButtonsReachTheHandlersByName) {
  struct Call {
    const char* type;
    const char* handler;
  };
  const Call calls[] = {
      {"SceneLoader", "LoadScene"},
      {"SceneLoader", "LoadSceneHome"},
      {"UnLockModeChecker", "CheckUnLockCheckPoint"},
      {"UnLockModeChecker", "CheckUnLockOffRoad"},
      {"UnLockModeChecker", "CheckUnLockDinoHunting"},
      {"UnLockModeChecker", "CheckUnLockAnotherLevel"},
      {"UnLockModeChecker", "DisplayTextNotice"},
      {"UnLockModeChecker", "UnlockAll"},
      {"SoundController", "PlayButtonClickSound"},
      {"SoundController", "playBackSound"},
      {"SoundController", "playOnCheckPointSound"},
      {"SoundController", "PlayStartEngineSound"},
      {"SoundController", "PlayLevlComptSound"},
      {"SoundController", "PlayHornSound"},
      {"SoundController", "PlayStarsSound"},
      {"PlayBackGroundMusic", "SetBackGroundMusic"},
      {"PlayBackGroundMusic", "buttonTapSound"},
      {"PlayBackGroundMusic", "playMusic"},
      {"UIConnectionError", "DisplayPanelConnectionError"},
      {"UIConnectionError", "OnClickButtonTryAgain"},
      {"CheckTimeSkyBox", "CheckTime"},
      {"CheckTimeSkyBox", "ChangeSkyBox"},
  };
  for (const Call& c : calls) {
    SCOPED_TRACE(std::string(c.type) + "." + c.handler);
    const engine::TypeInfo* type = engine::TypeRegistry::Find(c.type);
    // This one is an ASSERT because the pointer is used on the next line. A missing type ends the
    // test at that row, while a missing handler is only recorded and the remaining rows are still
    // checked.
    ASSERT_NE(type, nullptr);
    EXPECT_NE(type->FindHandler(c.handler), nullptr);
  }
}

// The message goes to the object that holds the component, not to the panel, and carries a bool
// argument. No frame runs in between, so the panel has to be active as soon as SendMessage
// returns.
TEST_F(RegistrationTest, MessageReachesTheDialog) {
  auto* o = t.engine.CreateGameObject("Connection");
  auto* panel = t.engine.CreateGameObject("Panel", &o->transform());
  panel->SetActive(false);
  o->AddComponent<UIConnectionError>()->pnlConnectionError = panel;
  o->SendMessage("DisplayPanelConnectionError", true);
  EXPECT_TRUE(panel->activeSelf());
}

// The scene has no loader, so Instance has to build one from the template under the shipped assets
// root. The panel must start hidden, be a direct child of the loader and carry both Canvas and
// Image.
TEST_F(RegistrationTest, LoaderTemplateHasAHiddenLoadingPanel) {
  engine::SceneManager::SetAssetsRoot(GAME_ASSETS_DIR);
  SceneLoader* loader = SceneLoader::Instance();
  ASSERT_NE(loader, nullptr);
  EXPECT_EQ(loader->gameObject().name, "SceneLoader");
  ASSERT_TRUE(loader->LoadingMenuObj);
  EXPECT_FALSE(loader->LoadingMenuObj->activeSelf());
  EXPECT_EQ(loader->LoadingMenuObj->transform().parent(), &loader->transform());
  EXPECT_NE(loader->LoadingMenuObj->GetComponent<engine::Canvas>(), nullptr);
  EXPECT_NE(loader->LoadingMenuObj->GetComponent<engine::Image>(), nullptr);
  // The label sits under a hidden panel, so the search is told to include inactive objects.
  auto* label = loader->LoadingMenuObj->GetComponentInChildren<engine::Text>(true);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "Loading...");
}

}  // namespace

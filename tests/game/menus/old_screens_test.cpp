// The older menu screens: the settings box, the home screen's own coin balance, the earn-coins box
// whose links pay once, the exit dialog with its random picture and the info box. One small scene
// holds them all, wired as the game's scene wires them.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "engine/input/InputFeed.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweener.h"
#include "engine/ui/UiTypes.h"
#include "game/menus/ExitControl.h"
#include "game/menus/InfoScript.h"
#include "game/menus/MenuTypes.h"
#include "game/menus/SettingScript.h"
#include "game/menus/UiControllerScript.h"
#include "game/menus/earnCoin.h"
#include "game/services/ServiceConfig.h"

namespace old_screens_test {
namespace {

using engine::Application;
using engine::GameObject;
using engine::Prefs;

// Every sprite starts as "start", so a step that leaves a sprite alone shows.
constexpr const char* kScene = R"({"objects": [
  {"name": "Music", "components": [{"type": "AudioSource", "loop": true, "playOnAwake": false}]},
  {"name": "Settings", "components": [{"type": "SettingScript", "box": {"ref": 2}, "bluebg": {"ref": 3},
     "Steer": {"ref": 4}, "arrowButton": {"ref": 5}, "Soundon_off": {"ref": 6}, "musicon_off": {"ref": 7}}]},
  {"name": "SettingsBox", "id": 2, "components": [{"type": "TweenPosition", "from": [0, -900, 0], "to": [0, 0, 0],
     "duration": 0.5, "enabled": false}]},
  {"name": "SettingsBg", "id": 3, "active": false},
  {"name": "Steer", "id": 4, "components": [{"type": "Image", "sprite": "start"}]},
  {"name": "Arrow", "id": 5, "components": [{"type": "Image", "sprite": "start"}]},
  {"name": "Sound", "id": 6, "components": [{"type": "Image", "sprite": "start"}]},
  {"name": "MusicSwitch", "id": 7, "components": [{"type": "Image", "sprite": "start"}]},
  {"name": "Home", "components": [{"type": "UiControllerScript", "coinlebel": {"ref": 8}}]},
  {"name": "Coins", "components": [{"type": "Text", "id": 8}]},
  {"name": "Earn", "components": [{"type": "earnCoin", "EarnCoinBox": {"ref": 9}, "EArnObject": {"ref": 10},
     "privacy": {"ref": 11}}]},
  {"name": "EarnBox", "id": 9, "components": [{"type": "TweenPosition", "from": [0, -900, 0], "to": [0, 0, 0],
     "duration": 0.5, "enabled": false}]},
  {"name": "EarnBg", "id": 10, "active": false},
  {"name": "Privacy", "id": 11},
  {"name": "Exit", "components": [{"type": "ExitControl", "exitbox": {"ref": 12}}]},
  {"name": "ExitBox", "id": 12, "active": false, "components": [{"type": "Image", "sprite": "start"}]},
  {"name": "Info", "components": [{"type": "InfoScript", "box": {"ref": 13}, "bluebg": {"ref": 14}}]},
  {"name": "InfoBox", "id": 13, "components": [{"type": "TweenPosition", "from": [0, -900, 0], "to": [0, 0, 0],
     "duration": 0.5, "enabled": false}]},
  {"name": "InfoBg", "id": 14, "active": false}]})";

// Each test gets the link configuration loaded and an empty store, but no engine until it calls
// Open(). The screens read the store in their starts, so a test writes its preferences first and
// opens the scene after. From then on it mostly acts as a button would, by sending a handler's
// name to an object, and reads the outcome from sprites, stored keys, active objects and the list
// of opened pages.
class OldScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs against a
    // half-loaded configuration. TearDown still runs.
    ASSERT_TRUE(ServiceConfig::Load(GAME_ASSETS_DIR "/config/services.json", why)) << why;
    Prefs::DeleteAll();
  }
  void TearDown() override {
    // The engine goes first, so the components are destroyed while the configuration is still
    // loaded, and anything they might store on the way out is wiped by the next line.
    t.reset();
    Prefs::DeleteAll();
    ServiceConfig::Reset();
  }

  // Loads the scene (after the test has stored what the screens should find) and runs their starts.
  void Open() {
    // emplace destroys the engine of an earlier call before it builds the new one, which lets a
    // test open the scene once per table row. Pointers to objects or components of the previous
    // scene are dead after this line.
    t.emplace();
    engine::RegisterUiComponents();
    engine::RegisterAudioComponents();
    RegisterMenuComponents();
    Application::SetIdentifier(ServiceConfig::packageId());
    // An ASSERT here returns from Open() only, and the calling test goes on. If the scene fails to
    // load, this message comes first and the lookups after it fail as a consequence.
    ASSERT_NE(t->LoadSceneText(kScene, "OldScreens"), nullptr);
    // One frame runs the starts, so the stored choices are already drawn and the coin balance is
    // set when Open() returns.
    t->Frames(1);
  }

  template <typename T>
  static T* Find(const char* name) {
    // The lookup passes over inactive objects, so the result is null for an object that is
    // switched off as well as for one that does not exist or lacks the component.
    GameObject* o = GameObject::Find(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  // There is no null check, so the named object must be active and carry an Image. "ExitBox"
  // starts inactive and can be read only after the exit dialog has been opened.
  static std::string Sprite(const char* name) { return Find<engine::Image>(name)->sprite; }
  // Relies on the lookup skipping inactive objects: "EarnBg" is in the scene from the start but
  // counts as not shown until its box opens.
  static bool Shown(const char* name) { return GameObject::Find(name) != nullptr; }
  static engine::AudioSource* Music() { return Find<engine::AudioSource>("Music"); }
  static engine::TweenPosition* Tween(const char* name) { return Find<engine::TweenPosition>(name); }
  static size_t Opened() { return Application::openedUrls().size(); }

  std::optional<testing_support::TestEngine> t;
};

// ---------------------------------------------------------------- settings box

TEST_F(OldScreens, SettingsStartShowsTheStoredChoicesAndLeavesUnknownValuesAlone) {
  struct Case {
    const char* label;
    // An empty optional leaves the key out of the store, which is a different case from a stored
    // 0. The HasKey checks at the end of the loop tell the two apart.
    std::optional<int> controll, sound, music;
    int controllAfter;
    const char *arrow, *steer, *soundSprite, *musicSprite;
    bool musicOn;
  };
  // For sound and music 0 means on and 1 means off; for the steering scheme 1 is arrows and 2 is
  // steering. A missing scheme is written back as 1, while missing switches are only treated as
  // on. With any other number the start must touch neither sprite nor source, so "start" from the
  // scene is still there.
  const Case cases[] = {
      {"a fresh store", {}, {}, {}, 1, "button_select", "steering_unselect", "on", "on", true},
      {"steering, sound and music off", 2, 1, 1, 2, "button_unselect", "steering_select", "off", "off", false},
      {"arrows", 1, 0, 0, 1, "button_select", "steering_unselect", "on", "on", true},
      {"values of neither switch", 7, 5, 3, 7, "start", "start", "start", "start", true},
      {"negative values", -1, -1, -1, -1, "start", "start", "start", "start", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Prefs::DeleteAll();
    if (c.controll) Prefs::SetInt("controll", *c.controll);
    if (c.sound) Prefs::SetInt("SOUND", *c.sound);
    if (c.music) Prefs::SetInt("MUSIC", *c.music);
    Open();
    auto* settings = Find<SettingScript>("Settings");
    ASSERT_NE(settings, nullptr);
    // The scene text gives SettingScript no audio source, so the component has to find the one on
    // the "Music" object itself.
    EXPECT_EQ(settings->myaudio.get(), Music()) << "the source of \"Music\"";
    // The fallback of -99 appears in no row, so a key that was never written cannot pass for an
    // expected value.
    EXPECT_EQ(Prefs::GetInt("controll", -99), c.controllAfter);
    EXPECT_EQ(Sprite("Arrow"), c.arrow);
    EXPECT_EQ(Sprite("Steer"), c.steer);
    EXPECT_EQ(Sprite("Sound"), c.soundSprite);
    EXPECT_EQ(Sprite("MusicSwitch"), c.musicSprite);
    // In the rows with 3 and -1 the source is on because the scene made it so, not because the
    // start switched it.
    EXPECT_EQ(Music()->enabled(), c.musicOn);
    EXPECT_EQ(Prefs::HasKey("SOUND"), c.sound.has_value()) << "the start writes no switch";
    EXPECT_EQ(Prefs::HasKey("MUSIC"), c.music.has_value());
  }
}

TEST_F(OldScreens, SoundAndMusicSwitchesFlipZeroAndOneOnlyAndMusicSwitchesTheSource) {
  struct Case {
    const char* handler;
    const char* key;
    const char* sprite;
    int before, after;
    const char* spriteAfter;  // nullptr: as the start left it
  };
  // A press swaps 0 and 1, and the sprite names the new state: from 0 the store becomes 1 and the
  // picture "off". The rows with 2, -1 and 9 must come out as they went in, so the handler may not
  // treat every nonzero number as off.
  const Case cases[] = {
      {"SoundControl", "SOUND", "Sound", 0, 1, "off"},   {"SoundControl", "SOUND", "Sound", 1, 0, "on"},
      {"SoundControl", "SOUND", "Sound", 2, 2, nullptr}, {"SoundControl", "SOUND", "Sound", -1, -1, nullptr},
      {"music", "MUSIC", "MusicSwitch", 0, 1, "off"},    {"music", "MUSIC", "MusicSwitch", 1, 0, "on"},
      {"music", "MUSIC", "MusicSwitch", 9, 9, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.handler << " from " << c.before);
    Prefs::DeleteAll();
    Prefs::SetInt(c.key, c.before);
    Open();
    // Taken after the start and before the press, because the start has already redrawn the sprite
    // for 0 and 1. Only for other values is it still "start".
    std::string started = Sprite(c.sprite);
    bool sourceStarted = Music()->enabled();
    GameObject::Find("Settings")->SendMessage(c.handler);
    EXPECT_EQ(Prefs::GetInt(c.key, -99), c.after);
    EXPECT_EQ(Sprite(c.sprite), c.spriteAfter ? c.spriteAfter : started);
    // The key is turned into a std::string because comparing two char pointers would compare
    // addresses. For music, a flip must leave the source enabled exactly when the new value is 0,
    // and a value that did not flip must leave it as the start did.
    if (std::string(c.key) == "MUSIC")
      EXPECT_EQ(Music()->enabled(), c.before == c.after ? sourceStarted : c.after == 0);
    else
      EXPECT_TRUE(Music()->enabled()) << "the sound switch leaves the music alone";
  }
}

TEST_F(OldScreens, SchemeButtonsWriteTheSchemeAndMarkTheChosenOne) {
  // 5 is neither scheme, so the start draws nothing and both sprites still read "start". The first
  // press therefore has to set both of them, not just the one that was pressed.
  Prefs::SetInt("controll", 5);
  Open();
  struct Step {
    const char* handler;
    int controll;
    const char *arrow, *steer;
  };
  // ArrowSelection comes twice in a row to show that the buttons set a scheme and do not toggle
  // it: the second press must leave 1 and the same two sprites.
  for (Step s : {Step{"SteeringSelection", 2, "button_unselect", "steering_select"},
                 Step{"ArrowSelection", 1, "button_select", "steering_unselect"},
                 Step{"ArrowSelection", 1, "button_select", "steering_unselect"},
                 Step{"SteeringSelection", 2, "button_unselect", "steering_select"}}) {
    SCOPED_TRACE(s.handler);
    GameObject::Find("Settings")->SendMessage(s.handler);
    EXPECT_EQ(Prefs::GetInt("controll"), s.controll);
    EXPECT_EQ(Sprite("Arrow"), s.arrow);
    EXPECT_EQ(Sprite("Steer"), s.steer);
  }
}

TEST_F(OldScreens, EachBoxSlidesInWithItsBackgroundAndBackPutsItWhereItStarted) {
  struct Case {
    const char* owner;
    const char *open, *close;
    const char* box;
    const char* shownWhileOpen;
    const char* hiddenWhileOpen;  // nullptr: none
  };
  // All rows share one opened scene, so each must leave its box closed for the next. The earn box
  // is the only one that also hides something while open, the "Privacy" object, and its close has
  // to bring that back.
  const Case cases[] = {
      {"Settings", "Setting", "Back", "SettingsBox", "SettingsBg", nullptr},
      {"Info", "Info", "Back", "InfoBox", "InfoBg", nullptr},
      {"Earn", "EarnCoin", "Cross", "EarnBox", "EarnBg", "Privacy"},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owner);
    GameObject* owner = GameObject::Find(c.owner);
    engine::TweenPosition* tween = Tween(c.box);
    EXPECT_FALSE(tween->enabled());
    owner->SendMessage(c.open);
    EXPECT_TRUE(Shown(c.shownWhileOpen));
    if (c.hiddenWhileOpen) EXPECT_FALSE(Shown(c.hiddenWhileOpen));
    // The slide lasts 0.5 seconds, so one second is well past its end and the box must have gone
    // from y = -900 to 0.
    t->Seconds(1);
    EXPECT_TRUE(tween->finished());
    EXPECT_NEAR(GameObject::Find(c.box)->transform().localPosition().y, 0, 1e-3);
    // No frame runs between the close and the checks below, so closing has to act within the call:
    // background off, tween disabled, box back at -900 without a slide.
    owner->SendMessage(c.close);
    EXPECT_FALSE(Shown(c.shownWhileOpen));
    if (c.hiddenWhileOpen) EXPECT_TRUE(Shown(c.hiddenWhileOpen));
    EXPECT_FALSE(tween->enabled());
    EXPECT_NEAR(GameObject::Find(c.box)->transform().localPosition().y, -900, 1e-3);
    owner->SendMessage(c.open);
    t->Seconds(1);
    EXPECT_TRUE(tween->finished()) << "opens again after a close";
    owner->SendMessage(c.close);
  }
}

// ---------------------------------------------------------------- home screen and links

TEST_F(OldScreens, HomeScreenStartsCoinsAtFiveHundredOnlyWhenNoneAreStored) {
  struct Case {
    // A stored 0 is a real balance and must stay 0. The start therefore has to go by whether the
    // key exists, since a plain read would give 0 in both cases and hand a player with no coins
    // 500.
    std::optional<int> stored;
    int shown;
  };
  for (Case c : {Case{{}, 500}, Case{0, 0}, Case{7300, 7300}}) {
    SCOPED_TRACE(c.stored.value_or(-1));
    Prefs::DeleteAll();
    if (c.stored) Prefs::SetInt("COIN", *c.stored);
    // A second balance under its own key, set to a number no row uses, so a screen that mixed up
    // the two keys would show 40 or change it.
    Prefs::SetInt("Tcoins", 40);
    Open();
    EXPECT_EQ(Prefs::GetInt("COIN", -1), c.shown);
    EXPECT_EQ(Find<engine::Text>("Coins")->text, std::to_string(c.shown));
    // Written straight to the store with no message to the screen, so only a label that is read
    // again each frame can show 12.
    Prefs::SetInt("COIN", 12);
    t->Frames(1);
    EXPECT_EQ(Find<engine::Text>("Coins")->text, "12") << "the label follows the store each frame";
    EXPECT_EQ(Prefs::GetInt("Tcoins"), 40) << "the game's own balance is another";
  }
}

TEST_F(OldScreens, EachLinkPaysItsCoinsOnceAndOpensItsPageOnEveryPress) {
  struct Case {
    const char* handler;
    // This key marks the link as paid. It is not always the handler's name: "GameDownLOadCoin"
    // marks "DownloadGAmeCoin".
    const char* key;
    int coins;
    std::string page;
  };
  const Case cases[] = {
      {"GameDownLOadCoin", "DownloadGAmeCoin", 5000,
       "https://play.google.com/store/apps/details?id=com.drivinggame.offroadbus"},
      {"youtube", "youtube", 1000, "https://www.youtube.com/@orbeltgames?sub_confirmation=1"},
      {"FbookCoin", "FbookCoin", 1000, "https://www.facebook.com/orbeltgames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler);
    Prefs::DeleteAll();
    Prefs::SetInt("Tcoins", 40);
    Open();
    GameObject* earn = GameObject::Find("Earn");
    size_t before = Opened();
    // The balance expected is the same for both presses. For the first row it is 500 + 5000 = 5500
    // after the first and still 5500 after the second, while the number of opened pages grows by
    // one each time.
    for (int press = 1; press <= 2; ++press) {
      earn->SendMessage("EarnCoin");
      earn->SendMessage(c.handler);
      EXPECT_EQ(Prefs::GetInt("COIN"), 500 + c.coins) << "press " << press;
      EXPECT_EQ(Prefs::GetInt(c.key), 1);
      // ASSERT and not EXPECT, because the next line calls back(), which is undefined on an empty
      // list.
      ASSERT_EQ(Opened(), before + static_cast<size_t>(press));
      EXPECT_EQ(Application::openedUrls().back(), c.page);
      EXPECT_FALSE(Shown("EarnBg")) << "the box closes after the link";
      EXPECT_TRUE(Shown("Privacy"));
    }
    EXPECT_EQ(Prefs::GetInt("Tcoins"), 40);
    // The keys are compared as pointers, which is enough here because both sides come from the
    // same table and its key texts all differ. Each link must mark only its own key, or using one
    // would use up the reward of another.
    for (const Case& other : cases)
      if (other.key != c.key) EXPECT_FALSE(Prefs::HasKey(other.key)) << other.key;
  }
}

TEST_F(OldScreens, ALinkWhoseKeyIsNotZeroPaysNothing) {
  // Only a key that reads 0 pays. The values 2 and -1 show that the check is against zero, not
  // against 1, and that the stored mark is not rewritten. The 500 expected below is just the
  // starting balance of a fresh store.
  for (int stored : {1, 2, -1}) {
    SCOPED_TRACE(stored);
    Prefs::DeleteAll();
    Prefs::SetInt("youtube", stored);
    Open();
    GameObject::Find("Earn")->SendMessage("youtube");
    EXPECT_EQ(Prefs::GetInt("COIN"), 500);
    EXPECT_EQ(Prefs::GetInt("youtube"), stored);
  }
}

TEST_F(OldScreens, CoinsStopAtTheLargestBalance) {
  // Only 647 more coins fit below 2147483647, the largest 32-bit int, and the link pays 5000. A
  // plain addition would overflow a signed int, so the sum has to be capped before it is stored.
  Prefs::SetInt("COIN", 2147483000);
  Open();
  GameObject::Find("Earn")->SendMessage("GameDownLOadCoin");
  EXPECT_EQ(Prefs::GetInt("COIN"), 2147483647);
}

TEST_F(OldScreens, PagesOfTheOtherButtonsComeFromTheConfiguration) {
  Open();
  struct Case {
    const char* owner;
    const char* handler;
    std::string page;
  };
  const Case cases[] = {
      {"Settings", "Share", "https://play.google.com/store/apps/details?id=com.drivinggame.citybus"},
      {"Home", "moregames", "https://play.google.com/store/apps/developer?id=Orbelt+Games"},
      {"Info", "privacypolicy", "https://orbeltgames.example/privacy-policy"},
      {"Exit", "Download", "https://play.google.com/store/apps/details?id=com.drivinggame.offroadbus"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler);
    // One scene serves all rows and the list of opened pages keeps growing, so each row measures
    // from the count it found.
    size_t before = Opened();
    GameObject::Find(c.owner)->SendMessage(c.handler);
    ASSERT_EQ(Opened(), before + 1);
    EXPECT_EQ(Application::openedUrls().back(), c.page);
  }
  size_t before = Opened();
  GameObject::Find("Home")->SendMessage("option");
  EXPECT_EQ(Opened(), before) << "option does nothing";
}

TEST_F(OldScreens, AnUnconfiguredLinkStillPaysButOpensNothingAndSaysWhichLinkLacksAnAddress) {
  // Undoes the load from SetUp before the scene opens, so the screens never see an address during
  // this test.
  ServiceConfig::Reset();
  Open();
  GameObject::Find("Earn")->SendMessage("youtube");
  GameObject::Find("Info")->SendMessage("privacypolicy");
  // 500 to start with and 1000 for the link: the payment does not depend on whether the page could
  // be opened.
  EXPECT_EQ(Prefs::GetInt("COIN"), 1500);
  EXPECT_EQ(Opened(), 0u);
  // The message names the link as the configuration knows it, "videoChannel", not the handler
  // "youtube" that was pressed.
  EXPECT_EQ(engine::Log::Count("no address is configured for the link \"videoChannel\""), 1u);
  EXPECT_EQ(engine::Log::Count("no address is configured for the link \"privacyPolicy\""), 1u);
}

// Pages of another scheme in the configuration (file:, javascript:, a store page built on one): the
// device is not asked to open them, each press is one error naming the link, and no coins are paid.
TEST_F(OldScreens, ALinkOfAnotherSchemeOpensNothingAndPaysNothing) {
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(document.cookie)"}) {
    SCOPED_TRACE(bad);
    std::string why;
    const std::string b = bad;
    ASSERT_TRUE(ServiceConfig::Parse(R"({"crossPromotion": {"storeAppDetails": ")" + b +
                                         R"("}, "packageId": "com.drivinggame.citybus", "links": {"otherGamePackage": "com.x",
                                         "developerPage": ")" + b + R"(", "videoChannel": ")" + b +
                                         R"(", "socialPage": ")" + b + R"(", "privacyPolicy": ")" + b + R"("}})",
                                     "test", why))
        << why;
    Prefs::DeleteAll();
    Open();
    struct Press {
      const char* owner;
      const char* handler;
      const char* link;
    };
    const Press presses[] = {
        {"Earn", "youtube", "videoChannel"},       {"Earn", "FbookCoin", "socialPage"},
        {"Earn", "GameDownLOadCoin", "otherGamePackage"}, {"Info", "privacypolicy", "privacyPolicy"},
        {"Home", "moregames", "developerPage"},    {"Settings", "Share", "store page"},
        {"Exit", "Download", "otherGamePackage"},
    };
    for (const Press& p : presses) {
      SCOPED_TRACE(p.handler);
      engine::Log::ClearCaptured();
      GameObject::Find(p.owner)->SendMessage(p.handler);
      EXPECT_EQ(engine::Log::Count(std::string("the link \"") + p.link + "\" is not opened"), 1u);
    }
    EXPECT_EQ(Opened(), 0u);
    EXPECT_EQ(Prefs::GetInt("COIN"), 500) << "no reward for a page that does not open";
    for (const char* key : {"youtube", "FbookCoin", "DownloadGAmeCoin"}) EXPECT_FALSE(Prefs::HasKey(key)) << key;
  }
}

// ---------------------------------------------------------------- exit dialog

TEST_F(OldScreens, ExitDrawsOneOfFivePicturesAndTheBackKeyDrawsAgainWithTheDialogOpen) {
  // Seeded before the scene opens so that the checks on the drawn pictures do not hang on chance.
  engine::Random::InitState(11);
  Open();
  auto* exit = Find<ExitControl>("Exit");
  std::set<int> drawn;
  // With five equally likely pictures, the chance that 200 draws miss one is about 5 * 0.8^200,
  // far below one in a billion.
  for (int i = 0; i < 200; ++i) {
    exit->exit();
    ASSERT_GE(exit->val, 1);
    ASSERT_LE(exit->val, 5);
    drawn.insert(exit->val);
    // The picture's name is the drawn number followed by "e", so a draw of 3 shows "3e". Checking
    // it on each round ties the sprite to val and not to an earlier draw.
    EXPECT_EQ(Sprite("ExitBox"), std::to_string(exit->val) + "e");
    EXPECT_TRUE(Shown("ExitBox"));
  }
  EXPECT_EQ(drawn.size(), 5u) << "every picture can be drawn";

  exit->No();
  EXPECT_FALSE(Shown("ExitBox"));
  std::set<int> byKey;
  for (int i = 0; i < 60; ++i) {
    engine::InputFeed::PressKey(engine::KeyCode::Escape);
    // Nothing calls exit() here, so the key press takes effect only when frames run and
    // ExitControl sees the input.
    t->Frames(2);
    EXPECT_TRUE(Shown("ExitBox")) << "the back key opens it, or leaves it open";
    EXPECT_EQ(Sprite("ExitBox"), std::to_string(exit->val) + "e");
    byKey.insert(exit->val);
  }
  // No() is not called inside the loop, so from the second press on the dialog is already open. If
  // a press then left the picture alone, the set would hold a single number.
  EXPECT_GT(byKey.size(), 1u) << "each press draws a new picture";
  EXPECT_FALSE(Application::isQuitting());
  exit->No();
  EXPECT_FALSE(Shown("ExitBox"));
  EXPECT_FALSE(Application::isQuitting());
  // Comes last because it puts the application into the quitting state, which the checks above
  // need to be unset.
  exit->yes();
  EXPECT_TRUE(Application::isQuitting());
}

// ---------------------------------------------------------------- missing scene objects

TEST_F(OldScreens, HandlersWithoutTheirObjectsLogWhatIsMissingAndDoNothingElse) {
  Open();
  GameObject* bare = t->engine.CreateGameObject("Bare");
  // Components added in code get none of the references the scene text would fill in, so the box,
  // background and sprite fields of all four are empty when the handlers run.
  bare->AddComponent<SettingScript>();
  bare->AddComponent<earnCoin>();
  bare->AddComponent<InfoScript>();
  bare->AddComponent<ExitControl>();
  t->Frames(1);
  for (const char* h : {"Setting", "Back", "SoundControl", "music", "ArrowSelection", "SteeringSelection", "EarnCoin",
                        "Cross", "youtube", "Info", "exit", "No"})
    bare->SendMessage(h);
  // At least two, because opening and closing each need the box and each must report it. The count
  // is a lower bound so that further messages of the same text do no harm.
  EXPECT_GE(engine::Log::Count("SettingScript on 'Bare': box is not set"), 2u);
  EXPECT_GE(engine::Log::Count("earnCoin on 'Bare': EarnCoinBox is not set"), 1u);
  EXPECT_GE(engine::Log::Count("ExitControl on 'Bare': exitbox is not set"), 1u);
  // The key was absent and reads as 0, so one press of SoundControl stores 1 even though there is
  // no sprite to change.
  EXPECT_EQ(Prefs::GetInt("SOUND"), 1) << "the stored switches still change";
  // 500 comes from the scene's own home screen, which is still running, and 1000 from the
  // "youtube" handler on the bare object, which pays although its box is missing.
  EXPECT_EQ(Prefs::GetInt("COIN"), 1500);
}

}  // namespace
}  // namespace old_screens_test

/*
 * Runs the level page: it dresses the level buttons with stored stars and times, switches between
 * the arrival and checkpoint lists, and starts a level by storing its index and loading "Play2".
 * Start repairs the stored counts, sets the mode, dresses both lists and then gives the star
 * totals to the home menu. The mode is held in Prefs as "CityMode" and in the menu as HomeMode,
 * and SetLevels carries the first over to the second. Level launches and the parking mode go
 * through AfterInterstitial before they take effect.
 */
#include "game/menus/LevelSelect.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/services/AdSteps.h"
#include "game/services/BridgeController.h"
#include "game/shared/SceneLoader.h"

using engine::GameObject;
using engine::Log;
using engine::Prefs;
using MenuMode = MainMenu::MenuMode;
using Orbelt::Bridge::BridgeController;

namespace {

// Serves both as the upper limit of the stored counts and as the largest n DressList accepts.
constexpr int kLevelsPerList = 10;
// DressList uses children 0 and 2 to 11, so a button needs twelve; child 1 is left alone.
constexpr int kButtonChildren = 12;

void Show(const engine::Ref<GameObject>& obj, bool active) {
  if (obj) obj->SetActive(active);
}

// The index must exist; DressList checks the child count before its first call.
void ShowChild(GameObject& button, int index, bool active) {
  button.transform().GetChild(index)->gameObject().SetActive(active);
}

void LoadPlay2() {
  // Without a SceneLoader nothing is loaded, but whatever the caller stored beforehand stays
  // stored.
  if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadScene("Play2");
}

// Clamps a stored count into 1..10, writing it back only when it was outside.
void ClampStored(const char* key) {
  // A missing key reads as 0 and is stored as 1, which opens the first level for a new player. A
  // stored 14 becomes 10, and 7 is left alone.
  int value = Prefs::GetInt(key, 0);
  if (value < 1) Prefs::SetInt(key, 1);
  else if (value > kLevelsPerList) Prefs::SetInt(key, kLevelsPerList);
}

// "CityMode" 1 (or none stored), 2, 3, 4; anything else is rewritten as 1.
MenuMode ModeFromCityMode() {
  // A missing key reads as 1 and stays missing; only a value outside 1..4 causes a write.
  switch (Prefs::GetInt("CityMode", 1)) {
    case 1: return MenuMode::Arrivial;
    case 2: return MenuMode::Checkpoint;
    case 3: return MenuMode::Parking;
    case 4: return MenuMode::FreeMode;
    default: Prefs::SetInt("CityMode", 1); return MenuMode::Arrivial;
  }
}

// Minutes print as a number (whole values without decimals), seconds rounded down.
std::string TwoDigits(float value) {
  // 5 gives "05" and 12 gives "12".
  std::string text = fmt::format("{}", value);
  return value < 10 ? "0" + text : text;
}

}  // namespace

void LevelSelect::Reflect(engine::TypeBuilder<LevelSelect>& t) {
  t.Field("ArrivalLevels", &LevelSelect::ArrivalLevels)
      .Field("CkPointLevels", &LevelSelect::CkPointLevels)
      .Field("ArrivalbestTime", &LevelSelect::ArrivalbestTime)
      .Field("CkPointTime", &LevelSelect::CkPointTime)
      .Field("ArrivalLevel", &LevelSelect::ArrivalLevel)
      .Field("CheckPointLevel", &LevelSelect::CheckPointLevel)
      .Field("mainmenuSR", &LevelSelect::mainmenuSR)
      .Field("GiftPromptArriveMode", &LevelSelect::GiftPromptArriveMode)
      .Field("GiftPromptCheckpointMode", &LevelSelect::GiftPromptCheckpointMode)
      .Field("temp1", &LevelSelect::temp1)
      .Field("temp2", &LevelSelect::temp2)
      .Field("temp3", &LevelSelect::temp3)
      .Handler("LoadLevel", &LevelSelect::LoadLevel)
      .Handler("ModeSelection", &LevelSelect::ModeSelection)
      .Handler("AutoModeSelection", &LevelSelect::AutoModeSelection)
      .Handler("SetLevels", &LevelSelect::SetLevels)
      .Handler("Gift", &LevelSelect::Gift)
      .Handler("Yes", &LevelSelect::Yes)
      .Handler("NO", &LevelSelect::NO)
      .Handler("ContinueMenu", &LevelSelect::ContinueMenu);
}

void LevelSelect::Awake() {
  // An engine that ends runs no destroy callbacks, so the next one must not find this page here.
  static const bool resetRegistered = (engine::RunStatics::Register([] { RewardTargets::levelPage = nullptr; }), true);
  (void)resetRegistered;
  // The page that wakes last is the one RewardTargets points to.
  RewardTargets::levelPage = this;
}

void LevelSelect::OnDestroy() {
  // Cleared only while it still points here: if a newer page has woken before this one is
  // destroyed, the pointer belongs to that page and must stay.
  if (RewardTargets::levelPage == this) RewardTargets::levelPage = nullptr;
}

void LevelSelect::Start() {
  levelScript = this;
  MainMenu* menu = Menu();
  // The totals are added to further down, so they start from zero here; otherwise opening the page
  // again would count the same stars twice.
  if (menu) menu->collectedStarsValueAR = menu->collectedStarsValueCK = 0;

  // The repairs come before the counts are read, so both lists below are dressed with a count from
  // 1 to 10.
  ClampStored("CkPointLevelNum");
  ClampStored("ArrivalLevelNum");
  ClampStored("ParkingLevelID");

  SetLevels();

  int arrivalStars = DressList(ArrivalLevels, Prefs::GetInt("ArrivalLevelNum", 1), "LevelStarAR", "ArrivalLevels", false);
  ShowTimes(ArrivalbestTime, "ArrivalMinutes", "ArrivalSeconds", "ArrivalbestTime");
  int checkPointStars = DressList(CkPointLevels, Prefs::GetInt("CkPointLevelNum", 1), "LevelStarCK", "CkPointLevels", true);
  ShowTimes(CkPointTime, "CkPointMinutes", "CkPointSeconds", "CkPointTime");

  if (menu) {
    // Both totals are in place before SetStartVal is called.
    menu->collectedStarsValueAR += arrivalStars;
    menu->collectedStarsValueCK += checkPointStars;
    menu->SetStartVal();
  }
}

// Dresses the first n buttons as open levels and returns the sum of their stars; buttons from n on
// keep the look they had. With n = 3 and stored stars 3, 2 and 0 it returns 5, and button 2 gets
// the newest look. A missing button or one with too few children is logged and skipped, and its
// stars are not counted. An n above 10 changes nothing and returns 0.
int LevelSelect::DressList(const std::vector<engine::Ref<GameObject>>& buttons, int n, const char* starKey,
                           const char* listName, bool logThreeStars) {
  if (n > kLevelsPerList) return 0;
  int total = 0;
  for (int i = 0; i < n; ++i) {
    // An index past the end of the list becomes null, so a list shorter than n is logged entry by
    // entry and not read out of range.
    GameObject* button = i < static_cast<int>(buttons.size()) ? buttons[static_cast<size_t>(i)].get() : nullptr;
    if (!button || button->transform().childCount() < kButtonChildren) {
      Log::Error("LevelSelect on '{}': {}[{}] must be a level button with {} children", gameObject().name, listName, i,
                 kButtonChildren);
      continue;
    }
    // The last open level shows child 11 in place of child 10; the earlier ones show child 10 and
    // also child 0.
    bool newest = i == n - 1;
    ShowChild(*button, 2, false);
    ShowChild(*button, 9, false);
    if (!newest) ShowChild(*button, 0, true);
    for (int c : {3, 4, 5}) ShowChild(*button, c, true);
    ShowChild(*button, 11, newest);
    ShowChild(*button, 10, !newest);

    // Keys count from 0 like the buttons, so the first arrival button reads "LevelStarAR0".
    int stars = Prefs::GetInt(std::string(starKey) + std::to_string(i), 0);
    // No stars, or a value outside 1..3, leaves children 6 to 8 as they are and adds nothing to
    // the total.
    if (stars < 1 || stars > 3) continue;
    ShowChild(*button, 6, true);
    // Two stars switch children 6 and 7 on and child 8 off.
    ShowChild(*button, 7, stars >= 2);
    ShowChild(*button, 8, stars == 3);
    total += stars;
    if (logThreeStars && stars == 3) Log::Info("show Callaa");
  }
  return total;
}

void LevelSelect::ShowTimes(const std::vector<engine::Ref<engine::Text>>& labels, const char* minutesKey,
                            const char* secondsKey, const char* listName) {
  // Goes through all labels and not just the open levels; one without a stored time shows
  // "00:00:00".
  for (size_t i = 0; i < labels.size(); ++i) {
    if (!labels[i]) {
      Log::Error("LevelSelect on '{}': {}[{}] is not set", gameObject().name, listName, i);
      continue;
    }
    std::string id = std::to_string(i);
    labels[i]->text = TimeText(Prefs::GetFloat(minutesKey + id, 0), Prefs::GetFloat(secondsKey + id, 0));
  }
}

// The leading "00:" is fixed text. Minutes 3 and seconds 7.9 give "00:03:07", and 75 minutes print
// as "00:75:00" because nothing carries over.
std::string LevelSelect::TimeText(float minutes, float seconds) {
  return "00:" + TwoDigits(minutes) + ":" + TwoDigits(std::floor(seconds));
}

// ---- Home menu link ----

MainMenu* LevelSelect::Menu() const {
  // The menu set in the scene takes precedence over the shared instance. Callers must accept null;
  // the flag limits the error to one line per page, although every mode change comes through here.
  if (MainMenu* menu = mainmenuSR.get()) return menu;
  if (MainMenu* menu = MainMenu::instance.get()) return menu;
  if (!reportedNoMenu_) {
    reportedNoMenu_ = true;
    Log::Error("LevelSelect on '{}': mainmenuSR is not set and the scene has no MainMenu", gameObject().name);
  }
  return nullptr;
}

MenuMode LevelSelect::HomeMode() const {
  MainMenu* menu = Menu();
  // Without a menu the page answers from its own copy, so launching by mode still works.
  return menu ? menu->HomeMode : ownMode_;
}

void LevelSelect::SetHomeMode(MenuMode mode) {
  // The own copy is updated even when a menu exists, so it is current if the menu later
  // disappears.
  ownMode_ = mode;
  if (MainMenu* menu = Menu()) menu->HomeMode = mode;
}

// ---- Modes ----

void LevelSelect::SetLevels() { SetHomeMode(ModeFromCityMode()); }

// Arrival and CheckPoint only store the mode and swap the lists. Parking and FreeMode have no list
// on this page, so they hide both and ask the menu to go on with LoadLevelGO. An unknown name does
// nothing.
void LevelSelect::ModeSelection(std::string name) {
  if (name == "Arrival") {
    SetHomeMode(MenuMode::Arrivial);
    Prefs::SetInt("CityMode", 1);
    Show(ArrivalLevel, true);
    Show(CheckPointLevel, false);
  } else if (name == "CheckPoint") {
    SetHomeMode(MenuMode::Checkpoint);
    Prefs::SetInt("CityMode", 2);
    Show(ArrivalLevel, false);
    Show(CheckPointLevel, true);
  } else if (name == "Parking") {
    MainMenu* home = MainMenu::instance.get();
    if (!home) {
      Log::Error("LevelSelect: quick play needs the home menu");
      return;
    }
    // A refusal leaves the mode, the stored value and both lists unchanged.
    if (!home->IsUnLockMode()) return;
    // The mode is changed inside the callback, so the page keeps its previous mode until that step
    // runs.
    AfterInterstitial<LevelSelect>(*this, "quickplay", [](LevelSelect& page) {
      page.SetHomeMode(MenuMode::Parking);
      Prefs::SetInt("CityMode", 3);
      Show(page.ArrivalLevel, false);
      Show(page.CheckPointLevel, false);
      // The menu is looked up again because it may have gone since the check above.
      if (MainMenu* menu = MainMenu::instance.get()) menu->LoadLevelGO();
    });
  } else if (name == "FreeMode") {
    // This branch acts at once, with no unlock check and no interstitial; the mode is stored even
    // if the menu turns out to be absent.
    SetHomeMode(MenuMode::FreeMode);
    Prefs::SetInt("CityMode", 4);
    Show(ArrivalLevel, false);
    Show(CheckPointLevel, false);
    if (MainMenu* menu = MainMenu::instance.get()) menu->LoadLevelGO();
    else Log::Error("LevelSelect: the city free drive needs the home menu");
  }
}

// Brings the page in line with the stored mode without starting anything: the same switches as
// ModeSelection, but no call to LoadLevelGO.
void LevelSelect::AutoModeSelection() {
  int cityMode = Prefs::GetInt("CityMode", 1);
  switch (cityMode) {
    case 1:
      SetHomeMode(MenuMode::Arrivial);
      // A missing key was read as 1, so this write also stores it.
      Prefs::SetInt("CityMode", 1);
      Show(ArrivalLevel, true);
      Show(CheckPointLevel, false);
      break;
    case 2:
      SetHomeMode(MenuMode::Checkpoint);
      Prefs::SetInt("CityMode", 2);
      Show(ArrivalLevel, false);
      Show(CheckPointLevel, true);
      break;
    case 3:
    case 4:
      SetHomeMode(cityMode == 3 ? MenuMode::Parking : MenuMode::FreeMode);
      Prefs::SetInt("CityMode", cityMode);
      Show(ArrivalLevel, false);
      Show(CheckPointLevel, false);
      break;
    // An unknown value is left as it is here; SetLevels is what rewrites it as 1.
    default: break;
  }
}

// ---- Level launch ----

void LevelSelect::LoadLevel(int id) {
  // Captures only the id; the mode and the open-level counts are read when Launch runs, not when
  // the button is pressed.
  AfterInterstitial<LevelSelect>(*this, "loadlevelcarreer", [id](LevelSelect& page) { page.Launch(id); });
}

// Starts level id of the current mode if it is open. Ids count from 0 and the stored number is a
// count: with "ArrivalLevelNum" at 4, ids 0 to 3 start and id 4 is ignored without a message.
void LevelSelect::Launch(int id) {
  // Takes the mode from Prefs again, so a HomeMode changed elsewhere in the meantime does not
  // decide the switch below.
  SetLevels();
  temp1 = Prefs::GetInt("ArrivalLevelNum", 0);
  temp2 = Prefs::GetInt("CkPointLevelNum", 0);
  switch (HomeMode()) {
    case MenuMode::Arrivial:
      if (id < temp1) {
        // Stored before the load is requested, so the id is in place when the next scene starts.
        Prefs::SetInt("ArrivalLevelID", id);
        LoadPlay2();
      }
      break;
    case MenuMode::Checkpoint:
      if (id < temp2) {
        Prefs::SetInt("CkPointLevelID", id);
        LoadPlay2();
      }
      break;
    case MenuMode::Parking:
      if (id < temp3) {
        Prefs::SetInt("ParkingLevelID", id);
        Prefs::SetInt("OffrdMode", 0);
        LoadPlay2();
      }
      break;
    case MenuMode::FreeMode:
      // Free mode has no levels, so id is neither checked nor stored.
      Prefs::SetInt("OffrdMode", 0);
      LoadPlay2();
      break;
    default: break;
  }
}

// ---- Gift prompt ----

GameObject* LevelSelect::CurrentPrompt() const {
  // All modes other than Arrivial share the checkpoint prompt. An unset prompt gives null, which
  // the callers skip.
  return HomeMode() == MenuMode::Arrivial ? GiftPromptArriveMode.get() : GiftPromptCheckpointMode.get();
}

void LevelSelect::Gift() {
  if (GameObject* prompt = CurrentPrompt()) prompt->SetActive(true);
}

void LevelSelect::Yes() {
  if (GameObject* prompt = CurrentPrompt()) prompt->SetActive(false);
  // Adds 500 coins, so 1200 becomes 1700; the saturating sum stops at the integer limit instead of
  // overflowing. The coins are added even when no prompt is set.
  Prefs::SetInt("Tcoins", engine::SaturatingAdd(Prefs::GetInt("Tcoins", 0), 500));
  LoadPlay2();
}

void LevelSelect::NO() {
  // The prompt stays open until the callback runs, and the mode at that moment decides which one
  // is closed.
  AfterInterstitial<LevelSelect>(*this, "no", [](LevelSelect& page) {
    if (GameObject* prompt = page.CurrentPrompt()) prompt->SetActive(false);
    LoadPlay2();
  });
}

void LevelSelect::ContinueMenu() { LoadPlay2(); }

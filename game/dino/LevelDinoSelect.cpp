/*
 * Fills the dinosaur level page and starts the chosen level. Refresh reads the level reached in
 * both modes, caps the two numbers and marks the buttons; it runs each time the page is opened,
 * and once from Start if the page was not opened before. LoadLevel then compares the pressed id
 * with the numbers kept by the last Refresh, stores it through DinoProgress if it is within reach,
 * and loads the scene that follows.
 */
#include "game/dino/LevelDinoSelect.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/dino/DinoProgress.h"
#include "game/menus/MainMenu.h"
#include "game/services/AdSteps.h"
#include "game/shared/SceneLoader.h"

void LevelDinoSelect::Reflect(engine::TypeBuilder<LevelDinoSelect>& t) {
  t.Field("DinoFriendlyLevels", &LevelDinoSelect::DinoFriendlyLevels)
      .Field("DinoHuntingLevels", &LevelDinoSelect::DinoHuntingLevels)
      .Field("DinoFriendlyLevelsContainer", &LevelDinoSelect::DinoFriendlyLevelsContainer)
      .Field("DinoHuntingLevelsContainer", &LevelDinoSelect::DinoHuntingLevelsContainer)
      .Field("GiftPopup", &LevelDinoSelect::GiftPopup)
      .Field("moneyText", &LevelDinoSelect::moneyText)
      .Field("mainmenuSR", &LevelDinoSelect::mainmenuSR)
      .Handler("DisplayLevelDino", &LevelDinoSelect::DisplayLevelDino)
      .Handler("LoadLevel", &LevelDinoSelect::LoadLevel)
      .Handler("Yes", &LevelDinoSelect::Yes)
      .Handler("NO", &LevelDinoSelect::NO);
}

namespace {
// Gives null when GetChild yields nothing; Set and the label code both accept that null, so a
// button without the part is passed over.
engine::GameObject* Child(engine::GameObject& button, int i) {
  engine::Transform* c = button.transform().GetChild(i);
  return c ? &c->gameObject() : nullptr;
}
void Set(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
void LoadDino() {
  if (SceneLoader* l = SceneLoader::Instance()) l->LoadScene("Dino");
}
}  // namespace

// The button index is compared with reached from zero: with reached at 3, buttons 0 to 2 turn
// child 3 on, button 3 turns child 4 on, and button 4 onwards turns children 1 and 2 on.
void LevelDinoSelect::MarkButtons(std::vector<engine::Ref<engine::GameObject>>& buttons, int reached) {
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
    engine::GameObject* b = buttons[i].get();
    if (!b) continue;
    if (engine::GameObject* label = Child(*b, 0))
      if (auto* t = label->GetComponent<engine::Text>()) t->text = fmt::format("Level {}", i + 1);
    if (i < reached) {
      Set(Child(*b, 3), true);
      Set(Child(*b, 4), false);
    } else if (i == reached) {
      Set(Child(*b, 4), true);
      Set(Child(*b, 3), false);
    } else {
      Set(Child(*b, 1), true);
      Set(Child(*b, 2), true);
    }
  }
}

void LevelDinoSelect::Refresh() {
  // The cap of 10 is one past the last of ten buttons, so at 10 they all take the passed branch
  // and none is current.
  friendlyLevel = std::min(DinoProgress::Reached(DinoMode::Friendly), 10);
  huntingLevel = std::min(DinoProgress::Reached(DinoMode::Hunting), 10);
  MarkButtons(DinoFriendlyLevels, friendlyLevel);
  MarkButtons(DinoHuntingLevels, huntingLevel);
  marked_ = true;
}

void LevelDinoSelect::Awake() {
  if (!mainmenuSR) mainmenuSR = engine::Ref<MainMenu>(engine::FindObjectOfType<MainMenu>(true));
}

void LevelDinoSelect::Start() {
  // Skips the work when DisplayLevelDino has already marked the buttons before Start ran.
  if (!marked_) Refresh();
}

void LevelDinoSelect::DisplayLevelDino(bool enable) {
  if (!enable) {
    gameObject().SetActive(false);
    Set(DinoFriendlyLevelsContainer.get(), false);
    Set(DinoHuntingLevelsContainer.get(), false);
    return;
  }
  gameObject().SetActive(true);
  Refresh();
  if (engine::Text* t = moneyText.get()) t->text = fmt::format("{}", engine::Prefs::GetInt("Tcoins"));
  MainMenu* menu = mainmenuSR.get();
  // Without a menu, or in a mode other than DinoFriendly, the hunting container is the one shown.
  bool friendly = menu && menu->HomeMode == MainMenu::MenuMode::DinoFriendly;
  Set(DinoFriendlyLevelsContainer.get(), friendly);
  Set(DinoHuntingLevelsContainer.get(), !friendly);
}

void LevelDinoSelect::LoadLevel(int id) {
  AfterInterstitial<LevelDinoSelect>(*this, "loadleveldino", [id](LevelDinoSelect& page) {
    MainMenu* menu = page.mainmenuSR.get();
    if (menu && menu->HomeMode == MainMenu::MenuMode::DinoHunting) {
      // With huntingLevel at 3, ids 0 to 3 are stored; a higher id leaves the stored level as it
      // was, and the scene is loaded either way.
      if (page.huntingLevel >= id) DinoProgress::SetLevel(DinoMode::Hunting, id);
    } else if (menu && menu->HomeMode == MainMenu::MenuMode::DinoFriendly) {
      if (page.friendlyLevel >= id) DinoProgress::SetLevel(DinoMode::Friendly, id);
    }
    LoadDino();
  });
}

void LevelDinoSelect::Yes() {
  // The 500 coins are written before the scene load, and this path goes straight to the scene
  // without the AfterInterstitial step used by NO and LoadLevel.
  engine::Prefs::SetInt("Tcoins", engine::Prefs::GetInt("Tcoins") + 500);
  LoadDino();
}

void LevelDinoSelect::NO() {
  AfterInterstitial<LevelDinoSelect>(*this, "no", [](LevelDinoSelect&) { LoadDino(); });
}

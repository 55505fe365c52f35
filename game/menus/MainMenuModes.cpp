// MainMenu: the mode tiles, the random dinosaur level, the tutorial start, the exit dialog, the
// settings toggles, the social-link coins and the older vehicle shortcut.
#include <string>

#include "engine/core/Math.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneFile.h"
#include "engine/device/Device.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/menus/HomeTargets.h"
#include "game/menus/MainMenu.h"
#include "game/services/BridgeController.h"
#include "game/shared/PrefContainer.h"

using engine::Log;
using engine::Prefs;
using MenuMode = MainMenu::MenuMode;
using Orbelt::Bridge::BridgeController;

// ---- Mode tiles ----

void MainMenu::OnSelectMode(GameMode mode) {
  // A tap on the tile that is already selected changes nothing, so the highlights are not redrawn.
  if (mode == selectedMode) return;
  selectedMode = mode;
  // All highlights go off before one is lit, so two tiles are not left marked. If no row carries
  // the mode, the selection is still stored but no tile is lit.
  for (auto& row : modes) Show(row.highlightBG, false);
  for (auto& row : modes)
    if (row.mode == mode) {
      Show(row.highlightBG, true);
      break;
    }
}

// Acts on the mode stored by OnSelectMode. The first row with that mode runs its scene-wired
// action and ends the search; without such a row the button does nothing.
void MainMenu::OnClickButtonNext() {
  for (auto& row : modes)
    if (row.mode == selectedMode) {
      row.onClickAction.Invoke();
      return;
    }
}

// ---- Random dinosaur level ----

void MainMenu::RandomDinoMode() {
  if (!SceneInBuild("Dino")) return;
  BridgeController* facade = BridgeController::instance.get();
  if (!facade || !facade->IsRewardReady()) {
    Notice("Ads is not available now!");
    return;
  }
  // The drawn level is played once: the stored level and the furthest level reached of both modes
  // stay as they are, and the home menu drops the pick when it opens again.
  ShowRewardedThen("playmodedino", [](MainMenu&) {
    int a = engine::Random::Range(0, 2);
    int b = engine::Random::Range(0, 10);
    Prefs::SetInt("CityMode", a == 1 ? 7 : 6);
    PrefContainer::SetDinoPlayOnceLevel(b);
    LoadThroughLoader("Dino");
  });
}

// ---- Tutorial ----

void MainMenu::CheckTutorial() {
  if (!PrefContainer::IsInTutorial()) return;
  ITutorialSteps* tutorial = HomeTargets::Tutorial();
  if (tutorial) {
    // The tutorial keeps this action and may run it later, so it holds a Ref and checks it instead
    // of capturing a bare this.
    engine::Ref<MainMenu> self(this);
    tutorial->SetDinoModeAction([self] {
      MainMenu* menu = self.get();
      if (!menu) return;
      menu->HomeToDinoMode();
      engine::Tweens::DelayedCall(
          0.5f,
          [self] {
            // The menu is checked again because it can disappear during the half second of delay.
            if (self) Notice("Mode Dino Friendly is unlocked");
          },
          true);
    });
  }
  // Step 4 is played in the menu, so it goes to ChangeStepTutorial, with the action above already
  // installed. Another step leads straight to the Dino scene, if the build has it.
  if (PrefContainer::StepTutorial() != 4) {
    if (SceneInBuild("Dino")) LoadThroughLoader("Dino");
  }
  else if (tutorial) tutorial->ChangeStepTutorial();
}

// ---- Exit dialog ----

void MainMenu::ExitMenu() {
  // One handler both opens and closes the dialog, depending on whether it is showing. The click
  // sound plays even when there is no dialog object.
  ShowInterstitialThen("exitmenu", [](MainMenu& m) {
    if (m.ExitMenuObj) {
      if (m.ExitMenuObj->activeSelf()) {
        m.ExitMenuObj->SetActive(false);
        Show(m.MainMenuObj, true);
        m.ShowVideoMain();
      } else {
        // The message is matched by text, so it must equal a handler name such as the one
        // RewardedAdController registers in Reflect.
        if (m.rewardedAdsObj) m.rewardedAdsObj->SendMessage("ShowDefaultAd");
        int pick = engine::Random::Range(0, 5);
        // The pick is checked against the list before indexing. With three pictures a pick of 3 is
        // logged, the old picture stays and the dialog still opens.
        if (pick < static_cast<int>(m.exitSp.size())) {
          if (m.exitBg) m.exitBg->SetSprite(m.exitSp[static_cast<size_t>(pick)]);
        } else {
          Log::Error("MainMenu on '{}': exitSp holds {} pictures; the exit dialog needs five", m.gameObject().name,
                     m.exitSp.size());
        }
        m.ExitMenuObj->SetActive(true);
        Show(m.MainMenuObj, false);
      }
    }
    ClickSound();
  });
}

// Closes the dialog directly, without the interstitial that ExitMenu goes through.
void MainMenu::cancelMenu() {
  if (ExitMenuObj) {
    ExitMenuObj->SetActive(false);
    Show(MainMenuObj, true);
    ShowVideoMain();
  }
  BackSound();
}

void MainMenu::quietgame() {
  BackSound();
  engine::Application::Quit();
}

// ---- Settings toggles ----

void MainMenu::gameSoundToOFF() {
  Show(MusicON, false);
  Show(MusicOFF, true);
  // The stored flag means muted: 1 is off and 0 is on. The audio source is switched as well, so
  // the change is heard at once.
  Prefs::SetInt("GMusic", 1);
  ClickSound();
  if (myaudio) myaudio->SetEnabled(false);
}

void MainMenu::gameSoundToON() {
  Show(MusicON, true);
  Show(MusicOFF, false);
  Prefs::SetInt("GMusic", 0);
  ClickSound();
  if (myaudio) myaudio->SetEnabled(true);
}

void MainMenu::vehicleSoundToOFF() {
  Show(vehicleON, false);
  Show(vehicleOFF, true);
  // Same inverted flag as GMusic, but here the choice is just stored and no audio source is
  // touched.
  Prefs::SetInt("VSound", 1);
  ClickSound();
}

void MainMenu::vehicleSoundToON() {
  Show(vehicleON, true);
  Show(vehicleOFF, false);
  Prefs::SetInt("VSound", 0);
  ClickSound();
}

void MainMenu::VibrationToOFF() {
  // Inverted too: 1 turns vibration off, 0 turns it on.
  Prefs::SetInt("vibration", 1);
  ClickSound();
}

void MainMenu::VibrationToON() {
  Prefs::SetInt("vibration", 0);
  ClickSound();
}

void MainMenu::ControllMenu() {
  int scheme = Prefs::GetInt("controll", 0);
  // Swaps schemes 1 and 2. The default 0, or another value, is left as it is, and the marks are
  // not redrawn.
  if (scheme == 1 || scheme == 2) {
    Prefs::SetInt("controll", scheme == 1 ? 2 : 1);
    ShowControlMarks();
  }
  ClickSound();
}

// ---- Social links ----

namespace {
// The page pays once: the key remembers that it was opened.
engine::Callback PayOnce(const char* key) {
  // The lambda keeps the bare pointer, so the key must outlive the callback; the callers pass
  // string literals. With 700 coins the first run stores the key as 1 and leaves 1200, and a
  // second run returns early. The saturating add keeps a huge balance from wrapping negative.
  return engine::MakeCallback([key] {
    if (Prefs::GetInt(key, 0) != 0) return;
    Prefs::SetInt(key, 1);
    Prefs::SetInt("Tcoins", engine::SaturatingAdd(Prefs::GetInt("Tcoins", 0), 500));
  });
}
}  // namespace

void MainMenu::Facebook() {
  BackSound();
  // The reward travels as a callback, so without a facade no coins are paid and the key stays
  // unset.
  if (BridgeController* facade = BridgeController::instance.get()) facade->ShowFacebook(PayOnce("fbook"));
  else Log::Error("MainMenu: no BridgeController to open the social page");
}

void MainMenu::Youtube() {
  BackSound();
  if (BridgeController* facade = BridgeController::instance.get()) facade->SubcribeYoutube(PayOnce("Ytube"));
  else Log::Error("MainMenu: no BridgeController to open the video channel");
}

// ---- Direct scene load and the older vehicle shortcut ----

void MainMenu::LoadLevel(int index) { engine::SceneManager::LoadScene(index); }

void MainMenu::VehicleSel(int index) {
  BackSound();
  // Vehicle 0 has no price and no ownership key, so it is selected at once.
  if (index == 0) {
    Prefs::SetInt("CarID", 0);
    return;
  }
  if (index != 1 && index != 2) return;
  const char* bought = index == 1 ? "BusBuy" : "TruckBuy";
  const int price = index == 1 ? 40000 : 80000;
  int coins = Prefs::GetInt("Tcoins", 0);
  int owned = Prefs::GetInt(bought, 0);
  // Buying also selects. With 50000 coins and index 1, CarID becomes 1, BusBuy becomes 1 and 10000
  // coins remain. The balance is compared first, so it cannot drop below zero here.
  if (coins >= price && owned == 0) {
    Prefs::SetInt("CarID", index);
    Prefs::SetInt(bought, 1);
    Prefs::SetInt("Tcoins", coins - price);
    return;
  }
  // An owned vehicle is selected without payment, whatever the balance. One that is neither owned
  // nor affordable, such as the bus with 30000 coins, opens the cash store and leaves CarID alone.
  if (owned == 1) Prefs::SetInt("CarID", index);
  if (coins < price && owned == 0) CashStoreShow();
}

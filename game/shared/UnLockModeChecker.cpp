/*
 * Compares stored level counters with fixed thresholds and sets the matching unlock flags, and
 * shows a short text banner on request. The checks run together at scene start and are also bound
 * as handlers, so a scene can repeat one after progress changes. Repeating a check is harmless,
 * since it only writes true again.
 */
#include "game/shared/UnLockModeChecker.h"

#include "engine/core/Reflect.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/shared/PrefContainer.h"

void UnLockModeChecker::Reflect(engine::TypeBuilder<UnLockModeChecker>& t) {
  t.Field("textNotice", &UnLockModeChecker::textNotice)
      .Field("Notice", &UnLockModeChecker::Notice)
      .Handler("CheckUnLockCheckPoint", &UnLockModeChecker::CheckUnLockCheckPoint)
      .Handler("CheckUnLockOffRoad", &UnLockModeChecker::CheckUnLockOffRoad)
      .Handler("CheckUnLockDinoHunting", &UnLockModeChecker::CheckUnLockDinoHunting)
      .Handler("CheckUnLockAnotherLevel", &UnLockModeChecker::CheckUnLockAnotherLevel)
      .Handler("DisplayTextNotice", &UnLockModeChecker::DisplayTextNotice)
      .Handler("UnlockAll", &UnLockModeChecker::UnlockAll);
}

void UnLockModeChecker::Start() {
  CheckUnLockCheckPoint();
  CheckUnLockOffRoad();
  CheckUnLockDinoHunting();
  CheckUnLockAnotherLevel();
}

void UnLockModeChecker::CheckUnLockCheckPoint() {
  // The comparison is strict: a counter of 3 leaves the flag as it was, 4 sets it.
  if (engine::Prefs::GetInt("ArrivalLevelNum", 0) > 3) PrefContainer::SetIsUnlockCheckPointLevel(true);
}

void UnLockModeChecker::CheckUnLockOffRoad() {
  if (engine::Prefs::GetInt("CkPointLevelNum", 0) > 3) PrefContainer::SetIsUnlockOffRoad(true);
}

void UnLockModeChecker::CheckUnLockDinoHunting() {
  // With levels counted from 0, the flag is set once the stored level reaches 3.
  if (PrefContainer::LevelDinoFriendly() > 2) PrefContainer::SetIsUnlockDinoHunting(true);
}

void UnLockModeChecker::CheckUnLockAnotherLevel() {
  // Same counter and threshold as the hunting check, so at scene start both modes unlock together.
  if (PrefContainer::LevelDinoFriendly() > 2) PrefContainer::SetIsUnlockAnotherMode(true);
}

void UnLockModeChecker::DisplayTextNotice(std::string text) {
  if (!textNotice || !Notice) {
    engine::Log::Error("UnLockModeChecker on '{}': textNotice and Notice must be set to show \"{}\"",
                       gameObject().name, text);
    return;
  }
  // A banner already on screen keeps its text, and its running timer is not extended. The test
  // uses the text's visibility in the hierarchy, so a hidden parent counts as not shown.
  if (textNotice->gameObject().activeInHierarchy()) return;
  textNotice->text = std::move(text);
  Notice->SetActive(true);
  // The delayed call holds its own reference to the banner and never touches this component, which
  // may be gone by then.
  engine::Ref<engine::GameObject> banner = Notice;
  // Real time, so a notice shown on a paused screen still goes away.
  engine::Tweens::DelayedCall(1.5f, [banner] {
    if (banner) banner->SetActive(false);
  });
}

// Sets the flags directly and leaves the level counters unchanged.
void UnLockModeChecker::UnlockAll() {
  PrefContainer::SetIsUnlockCheckPointLevel(true);
  PrefContainer::SetIsUnlockOffRoad(true);
  PrefContainer::SetIsUnlockDinoHunting(true);
  PrefContainer::SetIsUnlockAnotherMode(true);
}

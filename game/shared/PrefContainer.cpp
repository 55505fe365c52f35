#include "game/shared/PrefContainer.h"

#include <algorithm>
#include <string_view>

#include "engine/prefs/Prefs.h"

namespace {

// The default is an integer compared like a stored value: 0 makes a missing flag false, 1 makes it
// true.
bool ReadFlag(std::string_view key, int def) { return engine::Prefs::GetInt(key, def) == 1; }
void WriteFlag(std::string_view key, bool value) { engine::Prefs::SetInt(key, value ? 1 : 0); }
// Clamps on writing only: -1 is stored as 0, 4 stays 4.
void WriteLevel(std::string_view key, int value) { engine::Prefs::SetInt(key, std::max(value, 0)); }

}  // namespace

bool PrefContainer::IsUnlockCheckPointLevel() { return ReadFlag("IsUnlockCheckPointLevel", 0); }
void PrefContainer::SetIsUnlockCheckPointLevel(bool value) { WriteFlag("IsUnlockCheckPointLevel", value); }
bool PrefContainer::IsUnlockOffRoad() { return ReadFlag("IsUnlockOffRoad", 0); }
void PrefContainer::SetIsUnlockOffRoad(bool value) { WriteFlag("IsUnlockOffRoad", value); }
bool PrefContainer::IsUnlockDinoHunting() { return ReadFlag("IsUnlockDinoHunting", 0); }
void PrefContainer::SetIsUnlockDinoHunting(bool value) { WriteFlag("IsUnlockDinoHunting", value); }
bool PrefContainer::IsUnlockAnotherMode() { return ReadFlag("IsUnlockAnotherMode", 0); }
void PrefContainer::SetIsUnlockAnotherMode(bool value) { WriteFlag("IsUnlockAnotherMode", value); }

bool PrefContainer::IsInTutorial() { return ReadFlag("IsInTutorial", 1); }
void PrefContainer::SetIsInTutorial(bool value) { WriteFlag("IsInTutorial", value); }
int PrefContainer::StepTutorial() { return engine::Prefs::GetInt("StepTutorial", 1); }
// Unlike the levels, the step is stored as given, with no lower bound.
void PrefContainer::SetStepTutorial(int value) { engine::Prefs::SetInt("StepTutorial", value); }

// Returns the stored number unchecked; the lower bound is kept by the setter.
int PrefContainer::LevelDinoFriendly() { return engine::Prefs::GetInt("LevelDinoFriendly", 0); }
void PrefContainer::SetLevelDinoFriendly(int value) { WriteLevel("LevelDinoFriendly", value); }
int PrefContainer::LevelDinoHunting() { return engine::Prefs::GetInt("LevelDinoHunting", 0); }
void PrefContainer::SetLevelDinoHunting(int value) { WriteLevel("LevelDinoHunting", value); }

int PrefContainer::DinoPlayOnceLevel() {
  int stored = engine::Prefs::GetInt(kDinoPlayOnceKey, -1);
  return stored < 0 ? -1 : stored;
}
void PrefContainer::SetDinoPlayOnceLevel(int index) { engine::Prefs::SetInt(kDinoPlayOnceKey, std::max(index, -1)); }
void PrefContainer::ClearDinoPlayOnceLevel() {
  if (engine::Prefs::HasKey(kDinoPlayOnceKey)) engine::Prefs::DeleteKey(kDinoPlayOnceKey);
}

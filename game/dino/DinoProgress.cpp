/*
 * Reads and writes the two progress numbers of each mode, the level to play through PrefContainer
 * and the furthest one directly in Prefs.
 */
#include "game/dino/DinoProgress.h"

#include <algorithm>

#include "engine/prefs/Prefs.h"
#include "game/shared/PrefContainer.h"

int DinoProgress::Level(DinoMode mode) {
  return mode == DinoMode::Hunting ? PrefContainer::LevelDinoHunting() : PrefContainer::LevelDinoFriendly();
}

void DinoProgress::SetLevel(DinoMode mode, int index) {
  if (mode == DinoMode::Hunting) PrefContainer::SetLevelDinoHunting(index);
  else PrefContainer::SetLevelDinoFriendly(index);
}

int DinoProgress::Reached(DinoMode mode) {
  const char* key = mode == DinoMode::Hunting ? kHuntingReachedKey : kFriendlyReachedKey;
  int stored = engine::Prefs::GetInt(key, 0);
  // Taking the larger value covers a level to play that is ahead of the stored maximum: 3 stored
  // and level 5 give 5.
  return std::clamp(std::max(stored, Level(mode)), 0, kLevelCount);
}

void DinoProgress::Reach(DinoMode mode, int index) {
  const char* key = mode == DinoMode::Hunting ? kHuntingReachedKey : kFriendlyReachedKey;
  int want = std::clamp(index, 0, kLevelCount);
  // Writes only upwards, so replaying an early level changes nothing.
  if (want > engine::Prefs::GetInt(key, 0)) engine::Prefs::SetInt(key, want);
}

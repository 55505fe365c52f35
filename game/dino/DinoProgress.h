// The dinosaur levels' stored progress. "LevelDinoFriendly" / "LevelDinoHunting" say which level to
// play next (the goal's random draw and the level page may lower them); the furthest level reached
// is kept apart, as a running maximum, so replaying an earlier level never locks a passed one.
#pragma once
#include "game/dino/DinoEnums.h"

struct DinoProgress {
  static constexpr const char* kFriendlyReachedKey = "LevelDinoFriendlyMax";
  static constexpr const char* kHuntingReachedKey = "LevelDinoHuntingMax";
  static constexpr int kLevelCount = 10;

  // The level to play (the stored index of the mode).
  static int Level(DinoMode mode);
  static void SetLevel(DinoMode mode, int index);
  // The furthest level reached: never below the level to play, never above kLevelCount.
  static int Reached(DinoMode mode);
  // Raises the reached level to `index` when that is further.
  static void Reach(DinoMode mode, int index);
};

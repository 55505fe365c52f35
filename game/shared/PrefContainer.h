// Typed accessors over the settings store for the mode-unlock flags, the tutorial state and the
// current level of each dinosaur mode. Nothing is cached: every call reads or writes the store.
#pragma once

class PrefContainer {
 public:
  // Flags read true only when the stored value is exactly 1; true stores 1, false 0.
  static bool IsUnlockCheckPointLevel();
  static void SetIsUnlockCheckPointLevel(bool value);
  static bool IsUnlockOffRoad();
  static void SetIsUnlockOffRoad(bool value);
  static bool IsUnlockDinoHunting();
  static void SetIsUnlockDinoHunting(bool value);
  static bool IsUnlockAnotherMode();
  static void SetIsUnlockAnotherMode(bool value);
  // A fresh install is in the tutorial, at step 1.
  static bool IsInTutorial();
  static void SetIsInTutorial(bool value);
  static int StepTutorial();
  static void SetStepTutorial(int value);
  // Levels count from 0; a negative level is stored as 0.
  static int LevelDinoFriendly();
  static void SetLevelDinoFriendly(int value);
  static int LevelDinoHunting();
  static void SetLevelDinoHunting(int value);
  // A dinosaur level played once, outside the player's progress (the random pick of the home menu):
  // its index in the mode of "CityMode", or -1 when none is asked for. It holds through retries and is
  // dropped when the home menu opens; the two stored levels above are left as they are.
  static constexpr const char* kDinoPlayOnceKey = "DinoPlayOnceLevel";
  static int DinoPlayOnceLevel();
  static void SetDinoPlayOnceLevel(int index);
  static void ClearDinoPlayOnceLevel();
};

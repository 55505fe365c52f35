// The career level page of the home scene: the Arrival and CheckPoint lists of ten level buttons
// dressed from the unlocked counts and the stored stars, the best time of each level, the career
// star totals shown by the home menu, the page's mode buttons, the launch of a level into "Play2"
// and the gift prompt in front of it.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/menus/MainMenu.h"
#include "game/shared/RewardTargets.h"

namespace engine {
class Text;
template <typename T>
class TypeBuilder;
}  // namespace engine

class LevelSelect : public engine::Component, public ILevelPageRewards {
 public:
  // The page that started last; the reward dispatcher's gift reaches it here.
  inline static engine::Ref<LevelSelect> levelScript;

  std::vector<engine::Ref<engine::GameObject>> ArrivalLevels, CkPointLevels;
  std::vector<engine::Ref<engine::Text>> ArrivalbestTime, CkPointTime;
  engine::Ref<engine::GameObject> ArrivalLevel, CheckPointLevel;
  engine::Ref<MainMenu> mainmenuSR;
  engine::Ref<engine::GameObject> GiftPromptArriveMode, GiftPromptCheckpointMode;
  // The unlocked counts as last read, and the parking levels that may be picked by id (scene-set).
  int temp1 = 0, temp2 = 0, temp3 = 0;

  static void Reflect(engine::TypeBuilder<LevelSelect>& t);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // A level button (0..9): after the "loadlevelcarreer" interstitial, plays it when unlocked.
  void LoadLevel(int id);
  // "Arrival", "CheckPoint", "Parking" or "FreeMode".
  void ModeSelection(std::string name);
  void AutoModeSelection();
  void SetLevels();
  void Gift();
  void Yes() override;
  void NO();
  void ContinueMenu();

  // "00:" + minutes + ":" + whole seconds, each below 10 led by "0": 1 min 5.7 s is "00:01:05".
  static std::string TimeText(float minutes, float seconds);

 private:
  MainMenu* Menu() const;
  MainMenu::MenuMode HomeMode() const;
  void SetHomeMode(MainMenu::MenuMode mode);
  engine::GameObject* CurrentPrompt() const;
  // Dresses the first n buttons of a list; returns the stars of those levels.
  int DressList(const std::vector<engine::Ref<engine::GameObject>>& buttons, int n, const char* starKey,
                const char* listName, bool logThreeStars);
  void ShowTimes(const std::vector<engine::Ref<engine::Text>>& labels, const char* minutesKey,
                 const char* secondsKey, const char* listName);
  void Launch(int id);

  // HomeMode as this page last set it, for a page without a home menu.
  MainMenu::MenuMode ownMode_ = MainMenu::MenuMode::Arrivial;
  mutable bool reportedNoMenu_ = false;
};

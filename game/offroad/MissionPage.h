// The page of the twenty off-road missions ("missionScene"): unlocked, done and next missions, the
// stars earned, the star total and the balance, the achievement reports, and a mission button's
// gift offer (500 coins for a rewarded video) before the mission loads.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Async.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/shared/RewardTargets.h"

namespace engine {
class Text;
template <typename T>
class TypeBuilder;
}  // namespace engine

class level : public engine::Component, public IMissionPageRewards {
 public:
  // The chosen mission 1..20, kept for the whole run.
  inline static int levelno = 0;
  inline static engine::Ref<level> _level;

  std::vector<engine::Ref<engine::GameObject>> _allLevelList;
  engine::AsyncOperationPtr ao;
  engine::Ref<engine::GameObject> _loadingScreen;
  engine::Ref<engine::Text> levelnoShow, StarCount, coinValue;
  engine::Ref<engine::GameObject> giftBox;  // carries a position tweener
  engine::Ref<engine::GameObject> transparent;

  static void Reflect(engine::TypeBuilder<level>& t);
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void Choose(int n);
  void level1() { Choose(1); }
  void level2() { Choose(2); }
  void level3() { Choose(3); }
  void level4() { Choose(4); }
  void level5() { Choose(5); }
  void level6() { Choose(6); }
  void level7() { Choose(7); }
  void level8() { Choose(8); }
  void level9() { Choose(9); }
  void level10() { Choose(10); }
  void level11() { Choose(11); }
  void level12() { Choose(12); }
  void level13() { Choose(13); }
  void level14() { Choose(14); }
  void level15() { Choose(15); }
  void level16() { Choose(16); }
  void level17() { Choose(17); }
  void level18() { Choose(18); }
  void level19() { Choose(19); }
  void level20() { Choose(20); }
  void Gift();
  void Yes() override;
  void NO();
  void back();
  void LoadAsynchronously(std::string levelName);
  void missionController();
  void StarManagement();
  void Achievements();

  static constexpr const char* kFirstMissionAchievement = "achievement_first_mission";
  static constexpr const char* kMissionsAchievement = "achievement_missions";

 private:
  void SetTransparent(bool on);
  void GiftTween(bool show);
  bool loading_ = false;  // one load at a time: a second press must not load (or pay) again
};

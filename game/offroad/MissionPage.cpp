#include "game/offroad/MissionPage.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/Achievements.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweener.h"
#include "game/offroad/OffroadCommon.h"
#include "game/offroad/OffroadSettings.h"
#include "game/shared/BackKey.h"

using engine::Prefs;

void level::Reflect(engine::TypeBuilder<level>& t) {
  t.Field("_allLevelList", &level::_allLevelList)
      .Field("_loadingScreen", &level::_loadingScreen)
      .Field("levelnoShow", &level::levelnoShow)
      .Field("StarCount", &level::StarCount)
      .Field("coinValue", &level::coinValue)
      .Field("giftBox", &level::giftBox)
      .Field("transparent", &level::transparent)
      .Handler("level1", &level::level1).Handler("level2", &level::level2).Handler("level3", &level::level3)
      .Handler("level4", &level::level4).Handler("level5", &level::level5).Handler("level6", &level::level6)
      .Handler("level7", &level::level7).Handler("level8", &level::level8).Handler("level9", &level::level9)
      .Handler("level10", &level::level10).Handler("level11", &level::level11).Handler("level12", &level::level12)
      .Handler("level13", &level::level13).Handler("level14", &level::level14).Handler("level15", &level::level15)
      .Handler("level16", &level::level16).Handler("level17", &level::level17).Handler("level18", &level::level18)
      .Handler("level19", &level::level19).Handler("level20", &level::level20)
      .Handler("Gift", &level::Gift)
      .Handler("Yes", &level::Yes)
      .Handler("NO", &level::NO)
      .Handler("back", &level::back)
      .Handler("LoadAsynchronously", &level::LoadAsynchronously);
}

void level::Start() {
  _level = this;
  RewardTargets::missionPage = this;
  missionController();
  StarManagement();
  if (StarCount) StarCount->SetText(std::to_string(Prefs::GetInt("TotalStar")));
  if (coinValue) coinValue->SetText(std::to_string(Prefs::GetInt("Tcoins")));
  Achievements();
}

// Clears each pointer only if it still names this page, so a newer page that has registered itself
// is not dropped.
void level::OnDestroy() {
  if (_level.get() == this) _level.Reset();
  if (RewardTargets::missionPage == this) RewardTargets::missionPage = nullptr;
}

void level::Update() {
  // A load already under way is not interrupted by a return to the garage.
  if (BackKey::Pressed() && !offroad::IsShown(_loadingScreen)) back();
}

namespace {

// An index past the last child gives null, so the helpers below quietly skip parts that a button
// does not have. Negative indexes are not checked.
engine::GameObject* ChildAt(engine::Transform& t, int i) {
  engine::Transform* c = i < t.childCount() ? t.GetChild(i) : nullptr;
  return c ? &c->gameObject() : nullptr;
}

void SetChild(engine::Transform& t, int i, bool visible) {
  if (engine::GameObject* c = ChildAt(t, i)) c->SetActive(visible);
}

// Child 0 carries the lock; only its image is switched, and the object itself stays as it is.
void SetLock(engine::Transform& t, bool on) {
  if (engine::GameObject* lock = ChildAt(t, 0))
    if (auto* image = lock->GetComponent<engine::Image>()) image->SetEnabled(on);
}

// The button and its box collider are switched together, so a locked mission is not left with one
// of them still active.
void SetInteractive(engine::GameObject& button, bool on) {
  if (auto* b = button.GetComponent<engine::Button>()) b->SetEnabled(on);
  if (auto* box = button.GetComponent<engine::BoxCollider>()) box->SetEnabled(on);
}

}  // namespace

// M splits the page by zero-based index: below M is done, M itself is the next mission, above M is
// locked. With M = 3, missions 1 to 3 show child 5, mission 4 shows child 7, and missions 5 to 20
// are locked with their stars hidden. With M = 20 every button counts as done.
void level::missionController() {
  engine::Transform& page = transform();
  // Bounded by the children as well as by 20, so a page with fewer buttons is not read past its
  // end.
  for (int i = 0; i < 20 && i < page.childCount(); ++i) {
    int M = offroad::StoredMission();
    engine::Transform& button = *page.GetChild(i);
    if (i > M) {
      SetInteractive(button.gameObject(), false);
      SetLock(button, true);
      for (int c : {1, 2, 3}) SetChild(button, c, false);
      continue;
    }
    SetChild(button, 7, true);
    SetInteractive(button.gameObject(), true);
    SetLock(button, false);
    if (i <= M - 1) {
      SetChild(button, 7, false);
      SetChild(button, 5, true);
    } else {
      SetChild(button, 5, false);
    }
    for (int c : {1, 2, 3}) SetChild(button, c, true);
    SetChild(button, 4, false);
  }
}

void level::StarManagement() {
  int missions = Prefs::GetInt("Mission");
  for (int k = 0; k <= missions && k <= 20; ++k) {
    int stars = Prefs::GetInt(fmt::format("LEVEL{}STAR", k));
    // Missions count from 1 and the list from 0, so mission 4 reads LEVEL4STAR and colours entry
    // 3. Zero has no button, and a short list or an empty entry is passed over.
    if (k == 0 || k - 1 >= static_cast<int>(_allLevelList.size()) || !_allLevelList[k - 1]) continue;
    engine::Transform& button = _allLevelList[k - 1]->transform();
    // Stars are children 1 to 3 of the button, so a stored count above 3 is cut off there. Stars
    // not earned keep the sprite they already have.
    for (int s = 1; s <= stars && s <= 3; ++s)
      if (engine::GameObject* star = ChildAt(button, s))
        if (auto* image = star->GetComponent<engine::Image>()) image->SetSprite("star_yellow");
  }
}

void level::Achievements() {
  if (!engine::Achievements::IsSignedIn()) return;
  int M = Prefs::GetInt("MISSION");
  if (M > 0) engine::Achievements::ReportProgress(kFirstMissionAchievement, 100, nullptr);
  for (int threshold : {2, 4, 9, 14, 18})
    if (M > threshold) engine::Achievements::ReportProgress(kMissionsAchievement, 100, nullptr);
}

void level::Choose(int n) {
  // The number is kept twice: in the static for this run, where the loading text reads it, and in
  // the preferences. Both are set before the offer opens, because Yes and NO load without being
  // told which mission was chosen.
  levelno = n;
  Prefs::SetInt("Levelno", n);
  // A free drive earlier in the run leaves "MODE" at "Free"; a mission button starts a mission.
  Prefs::SetString("MODE", "Challange");
  Gift();
}

// Opening plays the tween, while closing resets it to its start instead of playing it backwards. A
// missing box or tweener only means there is no movement.
void level::GiftTween(bool show) {
  if (!giftBox) return;
  auto* tween = giftBox->GetComponent<engine::TweenPosition>();
  if (!tween) return;
  if (show)
    tween->PlayForward();
  else
    tween->ResetToBeginning();
}

// The object is made active in both cases; the image's enabled state alone decides whether it is
// drawn.
void level::SetTransparent(bool on) {
  if (!transparent) return;
  if (auto* image = transparent->GetComponent<engine::Image>()) image->SetEnabled(on);
  transparent->SetActive(true);
}

void level::Gift() {
  GiftTween(true);
  SetTransparent(true);
}

void level::Yes() {
  // This check has to come before the payment: the one in LoadAsynchronously would stop a second
  // load, but only after another 500 coins had been added.
  if (loading_) return;  // the mission is already loading
  SetTransparent(false);
  GiftTween(false);
  Prefs::SetInt("Tcoins", Prefs::GetInt("Tcoins") + 500);
  if (coinValue) coinValue->SetText(std::to_string(Prefs::GetInt("Tcoins")));
  LoadAsynchronously("level all");
}

void level::NO() {
  GiftTween(false);
  SetTransparent(false);
  LoadAsynchronously("level all");
}

void level::back() { engine::SceneManager::LoadScene("GarageScene"); }

void level::LoadAsynchronously(std::string levelName) {
  if (loading_) return;
  // Set before the load begins and never cleared here, so the page accepts one load for its
  // lifetime.
  loading_ = true;
  ao = engine::SceneManager::LoadSceneAsync(levelName);
  offroad::Show(_loadingScreen, true);
  if (levelnoShow) levelnoShow->SetText(offroad::LevelNumberText(levelno));
}

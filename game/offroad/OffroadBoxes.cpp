#include "game/offroad/OffroadBoxes.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweener.h"
#include "engine/vehicle/VehicleTouchControls.h"
#include "engine/vehicle/VehicleTypes.h"
#include "game/offroad/FreeModeManeger.h"
#include "game/offroad/MissionPage.h"
#include "game/offroad/MountainLevelManager.h"
#include "game/offroad/OffroadCommon.h"
#include "game/offroad/OffroadSettings.h"
#include "game/services/AdSteps.h"
#include "game/shared/SceneLoader.h"

using engine::Prefs;
using offroad::Show;

namespace {

// Null while no manager is registered, so callers test it. It is not offroad::Mission, which looks
// up a row of the mission table.
MountainLevelManager* Mission() { return MountainLevelManager::_levelManagerInstance.get(); }

void SetSprite(const engine::Ref<engine::GameObject>& button, const char* sprite) {
  if (button)
    if (auto* image = button->GetComponent<engine::Image>()) image->SetSprite(sprite);
}

// Resetting instead of playing puts the panel back at its start, so that the next Pause can play
// the whole movement again.
void SetTweener(const engine::Ref<engine::GameObject>& o, bool play) {
  if (!o) return;
  if (auto* tw = o->GetComponent<engine::TweenPosition>()) {
    if (play)
      tw->PlayForward();
    else
      tw->ResetToBeginning();
  }
}

void LoadHome() {
  if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadSceneHome();
}

void Scheme(engine::TouchScheme scheme) {
  if (MountainLevelManager* m = Mission())
    if (auto* touch = m->mobileButtonScript.get()) touch->ChangeController(static_cast<int>(scheme));
}

}  // namespace

void PauseScript::Reflect(engine::TypeBuilder<PauseScript>& t) {
  t.Field("box", &PauseScript::box)
      .Field("Steer", &PauseScript::Steer)
      .Field("arrowButton", &PauseScript::arrowButton)
      .Field("PausedText", &PauseScript::PausedText)
      .Field("pauseBoxnew", &PauseScript::pauseBoxnew)
      .Field("Soundon_off", &PauseScript::Soundon_off)
      .Field("controlObjs", &PauseScript::controlObjs)
      .Field("pauseInGameAds", &PauseScript::pauseInGameAds)
      .Handler("Pause", &PauseScript::Pause)
      .Handler("Continue", &PauseScript::Continue)
      .Handler("SoundControl", &PauseScript::SoundControl)
      .Handler("ArrowSelection", &PauseScript::ArrowSelection)
      .Handler("SteeringSelection", &PauseScript::SteeringSelection)
      .Handler("Retry", &PauseScript::Retry)
      .Handler("Home", &PauseScript::Home)
      .Handler("Level", &PauseScript::Level);
}

// Brings the box in line with the stored choices. "SOUND" is inverted: 0 means audible and 1 means
// muted. A "controll" value other than 1 or 2 leaves the buttons as the scene has them.
void PauseScript::Start() {
  int scheme = Prefs::GetInt("controll");
  if (scheme == 1) {
    Scheme(engine::TouchScheme::Arrows);
    SetSprite(arrowButton, "button_select");
    SetSprite(Steer, "steering_unselect");
  } else if (scheme == 2) {
    SetSprite(arrowButton, "button_unselect");
    SetSprite(Steer, "steering_select");
  }
  int sound = Prefs::GetInt("SOUND");
  if (sound == 0) {
    engine::AudioListener::SetVolume(1);
    SetSprite(Soundon_off, "on");
  } else if (sound == 1) {
    engine::AudioListener::SetVolume(0);
    SetSprite(Soundon_off, "off");
  }
}

void PauseScript::ResetTweeners() {
  SetTweener(PausedText, false);
  SetTweener(pauseBoxnew, false);
}

// The steering wheel is hidden on its own because it belongs to the mission manager and not to
// controlObjs; Continue brings it back.
void PauseScript::Pause() {
  SetTweener(PausedText, true);
  SetTweener(pauseBoxnew, true);
  if (Prefs::GetInt("controll") == 2)
    if (MountainLevelManager* m = Mission()) Show(m->SteeringwheelObj, false);
  engine::Time::SetTimeScale(0);
  Show(controlObjs, false);
  Show(box, true);
  Show(pauseInGameAds, true);
}

void PauseScript::Continue() {
  engine::Time::SetTimeScale(1);
  ResetTweeners();
  Show(controlObjs, true);
  Show(box, false);
  Show(pauseInGameAds, false);
  int scheme = Prefs::GetInt("controll");
  if (MountainLevelManager* m = Mission()) {
    if (scheme == 2) Show(m->SteeringwheelObj, true);
    else if (scheme == 1) Show(m->SteeringwheelObj, false);
    // The box's switches store the choice; the controls take it as play resumes.
    offroad::ApplyControlScheme(m->mobileButtonScript.get());
  }
}

void PauseScript::SoundControl() {
  if (Prefs::GetInt("SOUND") == 0) {
    Prefs::SetInt("SOUND", 1);
    SetSprite(Soundon_off, "off");
  } else if (Prefs::GetInt("SOUND") == 1) {
    Prefs::SetInt("SOUND", 0);
    engine::AudioListener::SetVolume(1);
    SetSprite(Soundon_off, "on");
  }
}

// The choice is stored and applied to the touch controls at once, but the wheel object itself
// waits for Continue.
void PauseScript::ArrowSelection() {
  Prefs::SetInt("controll", 1);
  SetSprite(arrowButton, "button_select");
  SetSprite(Steer, "steering_unselect");
  Scheme(engine::TouchScheme::Arrows);
}

void PauseScript::SteeringSelection() {
  Prefs::SetInt("controll", 2);
  SetSprite(arrowButton, "button_unselect");
  SetSprite(Steer, "steering_select");
  Scheme(engine::TouchScheme::SteeringWheel);
}

void PauseScript::Retry() {
  // Pause left the time scale at 0, so each way out of the box sets it back to 1 before loading.
  engine::Time::SetTimeScale(1);
  ResetTweeners();
  if (offroad::IsChallange()) {
    // A mission reloads through the manager, which puts up the loading screen; the free drive
    // loads its scene directly.
    if (MountainLevelManager* m = Mission()) m->LoadAsynchronously("level all");
  } else {
    engine::SceneManager::LoadScene("freemode");
  }
}

void PauseScript::Home() {
  engine::Time::SetTimeScale(1);
  LoadHome();
  ResetTweeners();
}

void PauseScript::Level() {
  engine::Time::SetTimeScale(1);
  engine::SceneManager::LoadScene("missionScene");
}

void completeScript::Reflect(engine::TypeBuilder<completeScript>& t) {
  t.Field("Star1", &completeScript::Star1)
      .Field("Star2", &completeScript::Star2)
      .Field("Star3", &completeScript::Star3)
      .Field("starSound", &completeScript::starSound)
      .Field("coinSound", &completeScript::coinSound)
      .Handler("Home", &completeScript::Home)
      .Handler("next", &completeScript::next)
      .Handler("Level", &completeScript::Level);
}

// Depends on StarValue being final, which CompleteCondition ensures by starting the show last.
// With a StarValue of 0 the sprites stay as they are and only the coin sound plays.
engine::Routine completeScript::StarShow() {
  co_await engine::Wait::Seconds(0.05f);
  MountainLevelManager* m = Mission();
  if (!m) co_return;
  auto set = [](const engine::Ref<engine::Image>& star, const char* sprite) {
    if (star) star->SetSprite(sprite);
  };
  switch (m->StarValue) {
    case 1:
      set(Star1, "star_yellow");
      set(Star2, "star_dark");
      set(Star3, "star_dark");
      break;
    case 2:
      if (Star2) engine::Tweens::ScaleTo(Star2->transform(), engine::Vec3{1, 1, 1}, 1.0f).SetEase(engine::Ease::InOutBack);
      set(Star1, "star_yellow");
      set(Star2, "star_yellow");
      set(Star3, "star_dark");
      break;
    case 3:
      set(Star1, "star_yellow");
      set(Star2, "star_yellow");
      set(Star3, "star_yellow");
      break;
    default:
      break;
  }
  // One sound per star, 0.3 seconds apart, then the coins: with three stars the coin sound comes
  // about 0.95 seconds after the start, counting the first wait.
  for (int k = 0; k < std::min(m->StarValue, 3); ++k) {
    offroad::PlayClip(&gameObject(), starSound);
    co_await engine::Wait::Seconds(0.3f);
  }
  offroad::PlayClip(&gameObject(), coinSound);
}

// The one place where the doubled reward becomes an amount: a TotalBonus of 637 pays 1274 once
// DoubleRewards is set. Read at the moment of leaving, so a reward granted while the box is open
// still counts.
int completeScript::Payout() const {
  MountainLevelManager* m = Mission();
  if (!m) return 0;
  return m->DoubleRewards ? 2 * m->TotalBonus : m->TotalBonus;
}

// A second press while the next scene loads must not pay the result again.
void completeScript::PayOnce() {
  if (paid_) return;
  paid_ = true;
  Prefs::SetInt("Tcoins", Prefs::GetInt("Tcoins") + Payout());
}

void completeScript::Home() {
  PayOnce();
  LoadHome();
}

void completeScript::next() {
  // PayOnce guards only the coins. Without this test a second press would also move "Levelno"
  // again, from 5 to 6 and then to 7, and skip a mission.
  if (paid_) return;  // already leaving
  int n = Prefs::GetInt("Levelno");
  // The number stops at 20. The stored and the in-memory value move together, because the loading
  // screen prints the latter.
  if (n <= 19) {
    Prefs::SetInt("Levelno", n + 1);
    level::levelno = n + 1;
  }
  PayOnce();
  if (MountainLevelManager* m = Mission()) m->LoadAsynchronously("level all");
}

void completeScript::Level() {
  // Leaving for the mission page also pays, so no exit from the complete box loses the result.
  PayOnce();
  engine::SceneManager::LoadScene("missionScene");
}

void FailScript::Reflect(engine::TypeBuilder<FailScript>& t) {
  t.Handler("Retry", &FailScript::Retry).Handler("Home", &FailScript::Home).Handler("Level", &FailScript::Level);
}

// Does nothing in a mission; a free drive is paid when the player leaves the fail box, whichever
// button is used.
void FailScript::PayFreeDrive() {
  if (offroad::IsFree())
    if (FreeModeManeger* drive = FreeModeManeger::_Instance.get()) drive->PayRewardOnce();
}

// The work sits in the callback so that neither the payment nor the scene change happens before
// the interstitial step hands control back. The mode is also read there, not at the press.
void FailScript::Retry() {
  AfterInterstitial<FailScript>(*this, "freemode_retry", [](FailScript& f) {
    f.PayFreeDrive();
    if (offroad::IsChallange()) {
      if (MountainLevelManager* m = Mission()) m->LoadAsynchronously("level all");
    } else {
      engine::SceneManager::LoadScene("freemode");
    }
  });
}

void FailScript::Home() {
  AfterInterstitial<FailScript>(*this, "freemode_home", [](FailScript& f) {
    f.PayFreeDrive();
    LoadHome();
  });
}

void FailScript::Level() {
  AfterInterstitial<FailScript>(*this, "freemode_level", [](FailScript& f) {
    // Paid before "MODE" is changed, so that the free-mode test in PayFreeDrive still sees the
    // drive that has just ended.
    f.PayFreeDrive();
    // The mission page must not hand a stale "Free" to the mission it starts.
    Prefs::SetString("MODE", "Challange");
    engine::SceneManager::LoadScene("missionScene");
  });
}

void fallDown::Reflect(engine::TypeBuilder<fallDown>& t) { t.Field("DebugOn", &fallDown::DebugOn); }

void fallDown::OnTriggerEnter(engine::Collider& other) {
  if (DebugOn) engine::Log::Info("fallDown: {}", other.gameObject().name);
  if (other.gameObject().tag == "CheckPoint") UpdatePosition(other.gameObject());
}

// Takes x and z from the checkpoint but height and rotation from this object, so a restart does
// not depend on how high the checkpoint's origin lies. A checkpoint at (10, 4, 30) entered at
// height 2.5 gives (10, 2.5, 30).
void fallDown::UpdatePosition(engine::GameObject& checkpoint) {
  CollidePosition = checkpoint.transform().position();
  engine::GameObject* last = nullptr;
  if (offroad::IsFree()) {
    FreeModeManeger* drive = FreeModeManeger::_Instance.get();
    // Without a vehicle in the free drive the marker is left where it was.
    if (drive && drive->Player) last = drive->LastPosition.get();
  } else if (offroad::IsChallange()) {
    if (MountainLevelManager* m = Mission()) last = m->LastPosition.get();
  }
  if (!last) return;
  engine::Vec3 p = transform().position();
  last->transform().SetPosition({CollidePosition.x, p.y, CollidePosition.z});
  last->transform().SetRotation(transform().rotation());
}

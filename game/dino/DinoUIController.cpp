#include "game/dino/DinoUIController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleTouchControls.h"
#include "engine/vehicle/VehicleTypes.h"
#include "game/dino/DinoGameManager.h"
#include "game/dino/DinoProgress.h"
#include "game/dino/TutorialController.h"
#include "game/city/VehicleController.h"
#include "game/services/AdSteps.h"
#include "game/services/LoadingMrec.h"
#include "game/services/NativeAds.h"
#include "game/shared/PrefContainer.h"
#include "game/shared/SceneLoader.h"
#include "game/shared/SoundController.h"

using engine::Log;
using engine::Prefs;

void DinoUIController::Reflect(engine::TypeBuilder<DinoUIController>& t) {
  using U = DinoUIController;
  t.Field("levelFinishPanel", &U::levelFinishPanel)
      .Field("levelFailPanel", &U::levelFailPanel)
      .Field("pausePanel", &U::pausePanel)
      .Field("timeOutPanel", &U::timeOutPanel)
      .Field("loadingPanel", &U::loadingPanel)
      .Field("crashPanel", &U::crashPanel)
      .Field("topElement", &U::topElement)
      .Field("botElement", &U::botElement)
      .Field("speedText", &U::speedText)
      .Field("time1Text", &U::time1Text)
      .Field("time2Text", &U::time2Text)
      .Field("clockObj", &U::clockObj)
      .Field("healthImage", &U::healthImage)
      .Field("vehicleON", &U::vehicleON)
      .Field("vehicleOFF", &U::vehicleOFF)
      .Field("wheelSteerON", &U::wheelSteerON)
      .Field("wheelSteerOFF", &U::wheelSteerOFF)
      .Field("ArrowSteerON", &U::ArrowSteerON)
      .Field("ArrowSteerOFF", &U::ArrowSteerOFF)
      .Field("mobileButtonScript", &U::mobileButtonScript)
      .Field("textFinishNotice", &U::textFinishNotice)
      .Field("AllStars", &U::AllStars)
      .Field("finishText", &U::finishText)
      .Field("doubleRewardBtn", &U::doubleRewardBtn)
      .Field("buttonFailContainer", &U::buttonFailContainer)
      .Field("tutPanel", &U::tutPanel)
      .Field("noticeObj", &U::noticeObj)
      .Field("textNotice", &U::textNotice)
      .Field("bonusValue", &U::bonusValue)
      .Handler("OnClickButtonPause", &U::OnClickButtonPause)
      .Handler("OnCLickButtonContinuePause", &U::OnCLickButtonContinuePause)
      .Handler("OnClickButtonRetryPause", &U::OnClickButtonRetryPause)
      .Handler("OnClickButtonHomePause", &U::OnClickButtonHomePause)
      .Handler("vehicleSoundToON", &U::vehicleSoundToON)
      .Handler("vehicleSoundToOFF", &U::vehicleSoundToOFF)
      .Handler("ControllMenu", &U::ControllMenu)
      .Handler("OnClickButtonHomeFinish", &U::OnClickButtonHomeFinish)
      .Handler("OnClickButtonNextFinish", &U::OnClickButtonNextFinish)
      .Handler("OnClickButtonDoubleRewardFinish", &U::OnClickButtonDoubleRewardFinish)
      .Handler("OnClickButtonClosePopupTimeUp", &U::OnClickButtonClosePopupTimeUp)
      .Handler("OnClickButtonGetTimeReward", &U::OnClickButtonGetTimeReward)
      .Handler("OnClickButtonRetryFail", &U::OnClickButtonRetryFail)
      .Handler("OnClickButtonRetryCarCrash", &U::OnClickButtonRetryCarCrash)
      .Handler("OnClickButtonReviveCarCrash", &U::OnClickButtonReviveCarCrash)
      .Handler("OnClickButtonGotIt", &U::OnClickButtonGotIt)
      .Handler("LoadScene", &U::LoadScene);
}

// Takes the reference rather than a raw pointer, so an unset object is tested here once and
// callers can switch panels without checks of their own.
void DinoUIController::Show(engine::Ref<engine::GameObject>& o, bool on) {
  if (engine::GameObject* g = o.get()) g->SetActive(on);
}

bool DinoUIController::Shown(const engine::Ref<engine::GameObject>& o) {
  const engine::GameObject* g = o.get();
  return g && g->activeInHierarchy();
}

void DinoUIController::SetText(engine::Ref<engine::Text>& t, const std::string& s) {
  if (engine::Text* x = t.get()) x->text = s;
}

namespace {
void Click() {
  if (SoundController* s = SoundController::Static.get()) s->PlayButtonClickSound();
}
void Back() {
  if (SoundController* s = SoundController::Static.get()) s->playBackSound();
}
// May be null, so each caller tests the result before using it.
DinoGameManager* Level() { return DinoGameManager::Instance(); }
// The pause panel's native ad; skipped when the scene has no native-ad manager.
void NativePause(bool show) {
  if (auto* m = Orbelt::Native::NativeAdsManager::instance.get()) m->ShowNativeAdPauseMenu(show);
}
}  // namespace

void DinoUIController::UpdateTimeText(const std::string& text1, const std::string& text2) {
  SetText(time1Text, text1);
  SetText(time2Text, text2);
}

void DinoUIController::UpdateSpeedText(const std::string& text) { SetText(speedText, text); }

// The image's fill is itself the health value; no other counter is kept here. From a full 1.0,
// hits of 0.25 leave 0.75, 0.5, 0.25 and 0, and the fourth one reports the crash.
void DinoUIController::DecreaseHealthImage(float value) {
  engine::Image* img = healthImage.get();
  if (!img) return;
  img->SetFillAmount(img->fillAmount - value);
  // Compares with 0.01 instead of 0 because repeated float subtraction can leave a tiny remainder.
  if (img->fillAmount <= 0.01f)
    if (DinoGameManager* m = Level()) m->CrashWithContinue();
}

// Showing stops time, but hiding does not start it again; whoever closes the dialog has to see to
// that. DisplayCarCrashPopUp follows the same rule.
void DinoUIController::DisplayPanelPopUpTimeUp(bool enable) {
  Show(timeOutPanel, enable);
  if (enable) engine::Time::SetTimeScale(0);
}

void DinoUIController::DisplayCarCrashPopUp(bool enable) {
  Show(crashPanel, enable);
  if (enable) engine::Time::SetTimeScale(0);
}

void DinoUIController::DisplayPanelFail(bool enable) { Show(levelFailPanel, enable); }

void DinoUIController::DisplayMainElement(bool enable) {
  Show(topElement, enable);
  Show(botElement, enable);
}

void DinoUIController::DisplayTutorial(bool enable) { Show(tutPanel, enable); }

void DinoUIController::DisplayClock(bool enable) { Show(clockObj, enable); }

void DinoUIController::Start() {
  // The pause panel's toggles show the stored settings, as the car applied them.
  bool vehicleOff = Prefs::GetInt("VSound") == 1;
  Show(vehicleON, !vehicleOff);
  Show(vehicleOFF, vehicleOff);
  int c = Prefs::GetInt("controll");
  if (c == 1 || c == 2) ShowControlScheme(c);
}

void DinoUIController::Update() {
  if (engine::Input::GetKeyUp(engine::KeyCode::Escape)) OnBackKey();
}

bool DinoUIController::BackKeyBlocked() const {
  if (DinoGameManager* m = DinoGameManager::Instance(); m && m->isLeaving()) return true;
  if (!Shown(topElement)) return true;
  for (const auto* panel : {&levelFinishPanel, &levelFailPanel, &timeOutPanel, &loadingPanel, &crashPanel,
                            &textFinishNotice, &tutPanel})
    if (Shown(*panel)) return true;
  return false;
}

void DinoUIController::OnBackKey() {
  // A failure here must not end the frame; the key is simply lost.
  try {
    if (BackKeyBlocked()) return;
    if (Shown(pausePanel)) OnCLickButtonContinuePause();
    else OnClickButtonPause();
  } catch (const std::exception& e) {
    Log::Warning("DinoUIController: back key ignored: {}", e.what());
  } catch (...) {
    Log::Warning("DinoUIController: back key ignored");
  }
}

void DinoUIController::DisplayTextNotice(const std::string& text, float timeDisplay) {
  SetText(textNotice, text);
  Show(noticeObj, true);
  // The delayed call holds a Ref instead of this, and looks it up again when it fires, so a
  // controller that is gone by then is skipped.
  engine::Ref<DinoUIController> self(this);
  engine::Tweens::DelayedCall(timeDisplay, [self] {
    if (DinoUIController* u = self.get()) Show(u->noticeObj, false);
  });
}

// False hides the result panel at once. True first shows the finish notice for two seconds and
// only then runs FinishStep. Each call with true schedules its own FinishStep, and with it a
// payout outside the tutorial, so make one call per finished level.
void DinoUIController::DisplayPanelFinish(bool enable) {
  if (!enable) {
    Show(levelFinishPanel, false);
    return;
  }
  Show(textFinishNotice, true);
  engine::Ref<DinoUIController> self(this);
  engine::Tweens::DelayedCall(2.0f, [self] {
    if (DinoUIController* u = self.get()) u->FinishStep();
  });
}

// Used by both the result panel and the double-reward button. Two stars with a reached level of 3
// give 2 * 500 + 100 * 3 = 1300, and the bonus is added by the callers. Without a level manager
// the stars are 0 and the mode falls back to Friendly.
DinoUIController::Reward DinoUIController::ComputeReward() {
  Reward r;
  DinoGameManager* m = Level();
  r.stars = m ? m->GetStars() : 0;
  DinoMode mode = m ? m->dinoMode : DinoMode::Friendly;
  r.reward = r.stars * 500 + 100 * DinoProgress::Reached(mode);
  r.bonus = bonusValue;
  return r;
}

void DinoUIController::FinishStep() {
  // In the tutorial the result panel is skipped and no coins are paid: the next step is stored,
  // then the scene is left.
  if (PrefContainer::IsInTutorial()) {
    PrefContainer::SetStepTutorial(static_cast<int>(TutStep::LeadToDinoMode));
    Home();
    return;
  }
  Show(textFinishNotice, false);
  Show(levelFinishPanel, true);
  DinoGameManager* m = Level();
  int s = m ? m->GetStars() : 0;
  // Also hides the stars that were not earned: with two stars, entries 0 and 1 are shown and entry
  // 2 is switched off.
  for (size_t i = 0; i < AllStars.size(); ++i) Show(AllStars[i], static_cast<int>(i) < s);
  // Must come before ComputeReward, which copies bonusValue. With fewer than three stars the value
  // set in the scene stays in force.
  if (s >= 3) bonusValue = 300;
  Reward r = ComputeReward();
  // The order of finishText is fixed: 0 time played, 1 time limit, 2 reward, 3 bonus, 4 total. The
  // size checks let a shorter list show only the groups it has room for.
  if (m && finishText.size() >= 2) {
    MinutesSeconds played = m->GetTimeFinished(), limit = m->GetBestTime();
    SetText(finishText[0], fmt::format("{:02}:{:02}", played.minutes, played.seconds));
    SetText(finishText[1], fmt::format("{:02}:{:02}", limit.minutes, limit.seconds));
  }
  if (finishText.size() >= 5) {
    SetText(finishText[2], std::to_string(r.reward));
    SetText(finishText[3], std::to_string(r.bonus));
    SetText(finishText[4], std::to_string(r.reward + r.bonus));
  }
  // Coins are credited as the panel opens, so leaving by any button keeps them. Three stars at
  // reached level 4 add 1500 + 400 + 300 = 2200.
  Prefs::SetInt("Tcoins", Prefs::GetInt("Tcoins") + r.reward + r.bonus);
}

void DinoUIController::OnClickButtonPause() {
  Click();
  Show(pausePanel, true);
  engine::Time::SetTimeScale(0);
  NativePause(true);
}

// Undoes OnClickButtonPause, but only inside the ad callback: until then the panel stays up and
// time stays stopped.
void DinoUIController::OnCLickButtonContinuePause() {
  AfterInterstitial<DinoUIController>(*this, "continuepauselevelDino", [](DinoUIController& u) {
    Show(u.pausePanel, false);
    Click();
    engine::Time::SetTimeScale(1);
    NativePause(false);
  });
}

void DinoUIController::OnClickButtonRetryPause() {
  AfterInterstitial<DinoUIController>(*this, "retrylevelDino", [](DinoUIController& u) {
    Show(u.pausePanel, false);
    u.Retry();
  });
}

void DinoUIController::OnClickButtonHomePause() {
  AfterInterstitial<DinoUIController>(*this, "dinobacktohome", [](DinoUIController& u) { u.Home(); });
}

void DinoUIController::OnClickButtonHomeFinish() {
  AfterInterstitial<DinoUIController>(*this, "finishbacktohomelevelDino", [](DinoUIController& u) { u.Home(); });
}

void DinoUIController::OnClickButtonNextFinish() {
  AfterInterstitial<DinoUIController>(*this, "finishnexttolevelDino", [](DinoUIController& u) {
    // Besides going home like the Home button, Next leaves this mark in the prefs. It is written
    // before Home starts the scene change.
    Prefs::SetInt("pauseLevel", 1);
    u.Home();
  });
}

void DinoUIController::OnClickButtonDoubleRewardFinish() {
  AfterRewarded<DinoUIController>(*this, "doublerewardfinishdino", [](DinoUIController& u) {
    // Hidden once the reward callback has run, so the offer can't be taken again from this panel.
    Show(u.doubleRewardBtn, false);
    Reward r = u.ComputeReward();
    if (u.finishText.size() >= 5) {
      SetText(u.finishText[2], std::to_string(r.reward) + " X 2");
      SetText(u.finishText[3], std::to_string(r.bonus) + " X 2");
      SetText(u.finishText[4], std::to_string(2 * (r.reward + r.bonus)));
    }
    Prefs::SetInt("Tcoins", Prefs::GetInt("Tcoins") + 2 * (r.reward + r.bonus));
  });
}

void DinoUIController::OnClickButtonClosePopupTimeUp() {
  AfterInterstitial<DinoUIController>(*this, "closetimeupdino", [](DinoUIController& u) {
    // The fail panel takes the dialog's place; the game stays stopped.
    Show(u.timeOutPanel, false);
    Show(u.levelFailPanel, true);
    Show(u.buttonFailContainer, true);
  });
}

void DinoUIController::OnClickButtonGetTimeReward() {
  AfterRewarded<DinoUIController>(*this, "gettimedino", [](DinoUIController& u) {
    Show(u.timeOutPanel, false);
    if (DinoGameManager* m = Level()) m->ResumeMenu();
  });
}

void DinoUIController::OnClickButtonRetryFail() {
  AfterInterstitial<DinoUIController>(*this, "retrylevelDino", [](DinoUIController& u) {
    Show(u.levelFailPanel, false);
    u.Retry();
  });
}

void DinoUIController::OnClickButtonRetryCarCrash() {
  AfterInterstitial<DinoUIController>(*this, "retrycarcrashdino", [](DinoUIController& u) {
    Show(u.crashPanel, false);
    u.Retry();
  });
}

void DinoUIController::OnClickButtonReviveCarCrash() {
  AfterRewarded<DinoUIController>(*this, "revivecarcrashdino", [](DinoUIController& u) {
    Show(u.crashPanel, false);
    // The fill has to be restored before play goes on, since DecreaseHealthImage subtracts from
    // it; left near 0, the next hit would report a crash again.
    if (engine::Image* img = u.healthImage.get()) img->SetFillAmount(1);
    if (DinoGameManager* m = Level()) m->ReviveCarCrash();
  });
}

// The panel closes at once and the tutorial moves on a second later. The new step is stored before
// ChangeStepTutorial is called. The delayed call uses nothing of this object, so it needs no Ref.
void DinoUIController::OnClickButtonGotIt() {
  DisplayTutorial(false);
  engine::Tweens::DelayedCall(1.0f, [] {
    PrefContainer::SetStepTutorial(static_cast<int>(TutStep::MoveToFinishPoint));
    if (TutorialController* t = TutorialController::Instance()) t->ChangeStepTutorial();
  });
}

void DinoUIController::vehicleSoundToOFF() {
  Show(vehicleOFF, true);
  Show(vehicleON, false);
  // VSound 1 means muted and 0 means audible. It is written before the car is told to update its
  // sound; EnemySound reads the same key for each clip, so creatures need no call.
  Prefs::SetInt("VSound", 1);
  if (DinoGameManager* m = Level())
    if (VehicleController* car = m->currentCar()) car->SoundSettingMenu();
  Click();
  Log::Info("sound change");
}

void DinoUIController::vehicleSoundToON() {
  Show(vehicleOFF, false);
  Show(vehicleON, true);
  Prefs::SetInt("VSound", 0);
  if (DinoGameManager* m = Level())
    if (VehicleController* car = m->currentCar()) car->SoundSettingMenu();
  Click();
}

void DinoUIController::ControllMenu() {
  int c = Prefs::GetInt("controll");
  if (c == 1 || c == 2) {
    int next = c == 1 ? 2 : 1;
    Prefs::SetInt("controll", next);
    ShowControlScheme(next);
  }
  Click();
}

void DinoUIController::ShowControlScheme(int controll) {
  bool wheel = controll == 2;
  Show(wheelSteerON, wheel);
  Show(ArrowSteerOFF, wheel);
  Show(wheelSteerOFF, !wheel);
  Show(ArrowSteerON, !wheel);
  if (auto* tc = mobileButtonScript.get())
    tc->ChangeController(static_cast<int>(wheel ? engine::TouchScheme::SteeringWheel : engine::TouchScheme::Arrows));
}

// The level is frozen first, so that setting the time scale back to 1 does not set it going again
// while the home scene loads.
void DinoUIController::Home() {
  if (DinoGameManager* m = Level()) m->FreezeLevel();
  engine::Time::SetTimeScale(1);
  Back();
  if (SceneLoader* l = SceneLoader::Instance()) l->LoadSceneHome();
}

void DinoUIController::Retry() {
  if (DinoGameManager* m = Level()) m->FreezeLevel();
  engine::Time::SetTimeScale(1);
  NativePause(false);
  // The reload is held for seconds, so a second press may arrive meanwhile. The flag keeps it from
  // starting another coroutine and another scene load.
  if (!reloading_) {
    reloading_ = true;
    StartCoroutine(HeldReload());
  }
  Click();
}

void DinoUIController::LoadScene() { Retry(); }

engine::Routine DinoUIController::HeldReload() {
  Show(loadingPanel, true);
  Orbelt::Bridge::LoadingMrec mrec;
  mrec.Show();
  engine::Scene* scene = engine::SceneManager::GetActiveScene();
  int index = scene ? scene->buildIndex : -1;
  engine::AsyncOperationPtr op = index >= 0 ? engine::SceneManager::LoadSceneAsync(index) : nullptr;
  if (!op) {
    Log::Error("DinoUIController: the level can not be loaded again");
    co_return;
  }
  op->allowSceneActivation = false;
  float waited = engine::Time::deltaTime();
  while (waited < kHeldReloadSeconds) {
    co_await engine::Wait::Frame();
    mrec.Update();
    waited += engine::Time::deltaTime();
  }
  while (op->progress < 0.9f) {
    co_await engine::Wait::Frame();
    mrec.Update();
  }
  mrec.Hide();
  op->allowSceneActivation = true;
}

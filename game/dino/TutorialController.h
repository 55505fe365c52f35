// The tutorial's step dispatcher: each stored step ("StepTutorial") runs the callback the scene
// registered for it; the last one ends the tutorial for good.
#pragma once
#include <functional>

#include "engine/core/Reflect.h"
#include "game/menus/HomeTargets.h"
#include "game/shared/Singleton.h"

class PlayBackGroundMusic;

class TutorialController : public Singleton<TutorialController>, public ITutorialSteps {
 public:
  engine::Ref<PlayBackGroundMusic> bgMusic;

  static void Reflect(engine::TypeBuilder<TutorialController>& t);

  void SetIntroAction(std::function<void()> action);
  void SetGuideAction(std::function<void()> action);
  void SetFinishAction(std::function<void()> action);
  void SetDinoModeAction(std::function<void()> action) override;
  void ChangeStepTutorial() override;

  void Awake() override;

 private:
  std::function<void()> IntroAction, GuideAction, FinishAction, DinoModeAction;
};

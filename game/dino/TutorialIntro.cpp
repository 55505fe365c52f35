/*
 * Plays the tutorial as three steps that TutorialController calls back. Awake hands it the
 * callbacks, so they must be in place before Start stores the Intro step and triggers it; a timer
 * then stores and triggers Guide. No timer here leads to StepFinish: it runs when
 * MoveToFinishPoint is stored and ChangeStepTutorial is called from elsewhere. What StepIntro
 * switches off comes back in parts, the creature and the HUD in the guide step and the minimap
 * only in the finish step.
 */
#include "game/dino/TutorialIntro.h"

#include "engine/anim/Timeline.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/dino/DinoGameManager.h"
#include "game/dino/DinoUIController.h"
#include "game/dino/EnemyStateMachine.h"
#include "game/dino/FinishPoint.h"
#include "game/dino/FreeLookCamController.h"
#include "game/dino/CreatureControllers.h"
#include "game/dino/TutorialController.h"
#include "game/shared/PrefContainer.h"

void TutorialIntro::Reflect(engine::TypeBuilder<TutorialIntro>& t) {
  t.Field("timeline", &TutorialIntro::timeline)
      .Field("playerPosTut", &TutorialIntro::playerPosTut)
      .Field("finishPointTut", &TutorialIntro::finishPointTut)
      .Field("freeLookCamController", &TutorialIntro::freeLookCamController)
      .Field("carnController", &TutorialIntro::carnController)
      .Field("minimap", &TutorialIntro::minimap);
}

namespace {
// A delayed call on real time that does nothing once the intro is gone.
void Later(TutorialIntro& self, float seconds, void (*fn)(TutorialIntro&)) {
  // The callback holds a Ref instead of the plain pointer, so it can find out at call time whether
  // the intro still exists.
  engine::Ref<TutorialIntro> ref(&self);
  engine::Tweens::DelayedCall(seconds, [ref, fn] {
    if (TutorialIntro* t = ref.get()) fn(*t);
  });
}
}  // namespace

void TutorialIntro::Awake() {
  if (!PrefContainer::IsInTutorial()) {
    gameObject().SetActive(false);
    return;
  }
  // Stays false outside the tutorial, which makes Start return before it touches the stored step.
  active_ = true;
  if (CarnotaurusEnemyController* c = carnController.get())
    enemyStateMachine = engine::Ref<EnemyStateMachine>(c->GetComponent<EnemyStateMachine>());
  if (DinoGameManager* m = DinoGameManager::Instance()) m->SetCurrentLevel(finishPointTut.get(), playerPosTut.get());
  if (TutorialController* t = TutorialController::Instance()) {
    // The callbacks stay stored in the controller, so they too go through a Ref and do nothing
    // once it yields null.
    engine::Ref<TutorialIntro> self(this);
    t->SetIntroAction([self] {
      if (TutorialIntro* i = self.get()) i->StepIntro();
    });
    t->SetGuideAction([self] {
      if (TutorialIntro* i = self.get()) i->StepGuide();
    });
    t->SetFinishAction([self] {
      if (TutorialIntro* i = self.get()) i->StepFinish();
    });
  }
}

void TutorialIntro::Start() {
  if (!active_) return;
  // Must come before ChangeStepTutorial, which reads the stored step. It also restarts a tutorial
  // that was left halfway from the intro.
  PrefContainer::SetStepTutorial(static_cast<int>(TutStep::Intro));
  if (TutorialController* t = TutorialController::Instance()) t->ChangeStepTutorial();
  // Guide follows 8 seconds after the intro starts, and its own 2-second delay brings the HUD at
  // about 10 seconds.
  Later(*this, kGuideDelay, [](TutorialIntro&) {
    PrefContainer::SetStepTutorial(static_cast<int>(TutStep::Guide));
    if (TutorialController* t = TutorialController::Instance()) t->ChangeStepTutorial();
  });
}

void TutorialIntro::StepIntro() {
  if (engine::Timeline* tl = timeline.get()) tl->Play();
  // Controller and state machine are both halted for the intro, and StepGuide has to enable both
  // again.
  if (CarnotaurusEnemyController* c = carnController.get()) c->SetEnabled(false);
  if (EnemyStateMachine* m = enemyStateMachine.get()) m->SetEnabled(false);
  if (DinoUIController* ui = DinoUIController::Instance()) ui->DisplayMainElement(false);
  if (engine::GameObject* m = minimap.get()) m->SetActive(false);
}

void TutorialIntro::StepGuide() {
  if (FreeLookCamController* cam = freeLookCamController.get()) cam->SetPriority(20);
  if (EnemyStateMachine* m = enemyStateMachine.get()) m->SetEnabled(true);
  if (CarnotaurusEnemyController* c = carnController.get()) c->SetEnabled(true);
  Later(*this, 2.0f, [](TutorialIntro&) {
    if (DinoUIController* ui = DinoUIController::Instance()) {
      ui->DisplayMainElement(true);
      ui->DisplayTutorial(true);
    }
  });
}

void TutorialIntro::StepFinish() {
  if (engine::GameObject* m = minimap.get()) m->SetActive(true);
  if (DinoUIController* ui = DinoUIController::Instance()) ui->DisplayTextNotice("Move To Finish Point", 3);
  Later(*this, 4.0f, [](TutorialIntro&) {
    if (DinoUIController* ui = DinoUIController::Instance()) ui->DisplayTextNotice("You can see it on the minimap", 3);
  });
}

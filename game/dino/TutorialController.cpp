/*
 * Maps the stored tutorial step to a callback. The setters fill the callbacks, a caller stores a
 * step through PrefContainer, and ChangeStepTutorial then reads that step and runs what belongs to
 * it. It does not move to the next step itself, so the new step must be stored before the call.
 */
#include "game/dino/TutorialController.h"

#include "engine/prefs/Prefs.h"
#include "game/dino/DinoEnums.h"
#include "game/shared/PlayBackGroundMusic.h"
#include "game/shared/PrefContainer.h"

void TutorialController::Reflect(engine::TypeBuilder<TutorialController>& t) {
  t.Handler("ChangeStepTutorial", &TutorialController::ChangeStepTutorial);
}

void TutorialController::Awake() {
  PlayBackGroundMusic* music = PlayBackGroundMusic::playBackGroundMusic();
  if (!music) music = engine::FindObjectOfType<PlayBackGroundMusic>(true);
  bgMusic = engine::Ref<PlayBackGroundMusic>(music);
}

void TutorialController::SetIntroAction(std::function<void()> action) {
  // An empty function is ignored here and in the other setters, so it cannot clear a callback set
  // earlier.
  if (action) IntroAction = std::move(action);
}
void TutorialController::SetGuideAction(std::function<void()> action) {
  if (action) GuideAction = std::move(action);
}
void TutorialController::SetFinishAction(std::function<void()> action) {
  if (action) FinishAction = std::move(action);
}
void TutorialController::SetDinoModeAction(std::function<void()> action) {
  if (action) DinoModeAction = std::move(action);
}

void TutorialController::ChangeStepTutorial() {
  if (!PrefContainer::IsInTutorial()) return;
  switch (PrefContainer::StepTutorial()) {
    case static_cast<int>(TutStep::Intro): {
      // The tutorial plays without music but leaves the player's music setting as it was.
      if (PlayBackGroundMusic* m = bgMusic.get()) {
        // Tells a missing key from a stored value: a key that was absent is deleted again below
        // instead of being left with a value the player never chose.
        bool had = engine::Prefs::HasKey("GMusic");
        int saved = engine::Prefs::GetInt("GMusic");
        m->SetBackGroundMusic(false);
        if (had) engine::Prefs::SetInt("GMusic", saved);
        else engine::Prefs::DeleteKey("GMusic");
      }
      if (IntroAction) IntroAction();
      break;
    }
    case static_cast<int>(TutStep::Guide):
      if (GuideAction) GuideAction();
      break;
    case static_cast<int>(TutStep::MoveToFinishPoint):
      if (FinishAction) FinishAction();
      break;
    default:
      if (DinoModeAction) DinoModeAction();
      // Cleared after DinoModeAction, so that callback still sees the tutorial as running; later
      // calls stop at the check at the top.
      PrefContainer::SetIsInTutorial(false);
      break;
  }
}

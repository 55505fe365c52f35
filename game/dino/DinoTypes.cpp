/*
 * Registers the dinosaur mode's components with the engine by name and connects the home menu to
 * the tutorial. The registered names are what ties stored component data to these classes.
 */
#include "game/dino/DinoTypes.h"

#include "engine/core/Reflect.h"
#include "game/dino/DinoGameManager.h"
#include "game/dino/DinoSpawner.h"
#include "game/dino/DinoUIController.h"
#include "game/dino/EnemySound.h"
#include "game/dino/EnemyStateMachine.h"
#include "game/dino/FinishPoint.h"
#include "game/dino/FreeLookCamController.h"
#include "game/dino/LevelDinoSelect.h"
#include "game/dino/MiniMapDino.h"
#include "game/dino/CreatureControllers.h"
#include "game/dino/TutorialController.h"
#include "game/dino/TutorialIntro.h"
#include "game/menus/HomeTargets.h"

void RegisterDinoComponents() {
  using engine::RegisterComponent;
  // Each string is the key the class is registered under, so it has to stay the same when a class
  // is renamed, or data using the old name no longer finds it.
  RegisterComponent<DinoGameManager>("DinoGameManager");
  RegisterComponent<DinoUIController>("DinoUIController");
  RegisterComponent<FinishPoint>("FinishPoint");
  RegisterComponent<DinoLevelInfoSO>("DinoLevelInfoSO");
  RegisterComponent<DinoSpawner>("DinoSpawner");
  RegisterComponent<LevelDinoSelect>("LevelDinoSelect");
  RegisterComponent<EnemySound>("EnemySound");
  RegisterComponent<EnemyStateMachine>("EnemyStateMachine");
  // Only the eight concrete species are registered, not their shared bases; BiterEnemyController
  // is abstract and could not be created. A new species needs its own line here. Grazers take
  // their fields from BaseEnemyController::Reflect, while biters add damage through their own.
  RegisterComponent<BrachiosaurusEnemyController>("BrachiosaurusEnemyController");
  RegisterComponent<OuranosaurusEnemyController>("OuranosaurusEnemyController");
  RegisterComponent<ParasaurolophusEnemyController>("ParasaurolophusEnemyController");
  RegisterComponent<StyracosaurusEnemyController>("StyracosaurusEnemyController");
  RegisterComponent<CarnotaurusEnemyController>("CarnotaurusEnemyController");
  RegisterComponent<TroodonEnemyController>("TroodonEnemyController");
  RegisterComponent<VelociraptorEnemyController>("VelociraptorEnemyController");
  RegisterComponent<BaryonyxEnemyController>("BaryonyxEnemyController");
  RegisterComponent<TutorialController>("TutorialController");
  RegisterComponent<TutorialIntro>("TutorialIntro");
  RegisterComponent<FreeLookCamController>("FreeLookCamController");
  RegisterComponent<MiniMapDino>("MiniMapDino");
  // The home menu reaches the tutorial controller of its scene, made from its template when the
  // scene has none.
  HomeTargets::tutorial = []() -> ITutorialSteps* { return TutorialController::Instance(); };
}

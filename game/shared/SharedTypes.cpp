#include "game/shared/SharedTypes.h"

#include "engine/core/Reflect.h"
#include "game/shared/CheckTimeSkyBox.h"
#include "game/shared/FadeManager.h"
#include "game/shared/PlayBackGroundMusic.h"
#include "game/shared/SceneLoader.h"
#include "game/shared/SoundController.h"
#include "game/shared/UIBase.h"
#include "game/shared/UICarrier.h"
#include "game/shared/UIConnectionError.h"
#include "game/shared/UIHome.h"
#include "game/shared/UnLockModeChecker.h"

void RegisterSharedComponents() {
  engine::RegisterComponent<SceneLoader>("SceneLoader");
  engine::RegisterComponent<UnLockModeChecker>("UnLockModeChecker");
  engine::RegisterComponent<SoundController>("SoundController");
  engine::RegisterComponent<PlayBackGroundMusic>("PlayBackGroundMusic");
  engine::RegisterComponent<UIConnectionError>("UIConnectionError");
  engine::RegisterComponent<Kestova::FadeManager>("FadeManager");
  engine::RegisterComponent<CheckTimeSkyBox>("CheckTimeSkyBox");
  engine::RegisterComponent<UIBase>("UIBase");
  engine::RegisterComponent<UICarrier>("UICarrier");
  engine::RegisterComponent<UIHome>("UIHome");
}

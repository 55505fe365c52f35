#include "game/shared/SharedTypes.h"

#include "engine/core/Reflect.h"
#include "game/shared/CheckTimeSkyBox.h"
#include "game/shared/ChosenVehiclePicture.h"
#include "game/shared/FadeManager.h"
#include "game/shared/PlayBackGroundMusic.h"
#include "game/shared/SceneLoader.h"
#include "game/shared/SoundController.h"
#include "game/shared/UIBase.h"
#include "game/shared/UICarrier.h"
#include "game/shared/UIConnectionError.h"
#include "game/shared/UIHome.h"
#include "game/shared/UnLockModeChecker.h"
#include "game/services/BridgeController.h"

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
  engine::RegisterComponent<ChosenVehiclePicture>("ChosenVehiclePicture");
  // A rewarded button pressed while no video is ready shows the game's notice banner.
  Orbelt::Bridge::BridgeController::SetRewardedNotReadyNotice([](std::string_view text) {
    if (UnLockModeChecker* checker = UnLockModeChecker::Instance()) checker->DisplayTextNotice(std::string(text));
  });
}

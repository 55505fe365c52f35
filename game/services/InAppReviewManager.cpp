#include "game/services/InAppReviewManager.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Statics.h"
#include "engine/services/ReviewService.h"
#include "game/services/BridgeController.h"
#include "game/services/CommunityController.h"

namespace NuskMobileAds {

engine::Ref<InAppReviewManager> InAppReviewManager::Instance;
static const bool kResetInstance = (engine::RunStatics::Register([] { InAppReviewManager::Instance.Reset(); }), true);

void InAppReviewManager::Reflect(engine::TypeBuilder<InAppReviewManager>& t) {
  t.Handler("RequestReview", &InAppReviewManager::RequestReview);
}

void InAppReviewManager::Awake() {
  if (!Instance) Instance = this;
}

void InAppReviewManager::RequestReview() {
  ++reviewFlowsStarted_;
  StartCoroutine(ReviewRoutine());
}

engine::Routine InAppReviewManager::ReviewRoutine() {
  engine::ReviewManager manager;
  engine::ReviewOperationPtr request = manager.RequestReviewFlow();
  co_await engine::AsyncOperationPtr(request);
  if (request->error != engine::ReviewErrorCode::NoError) {
    // No flow on this device: send the player to the store page instead.
    auto* facade = Orbelt::Bridge::BridgeController::instance.get();
    if (facade && facade->Communnity) facade->Communnity->RateGame();
    else engine::Log::Error("InAppReviewManager: review flow failed and no community controller to open the store page");
    co_return;
  }
  // The launch's outcome is not the game's business: the store decides whether to show the flow.
  co_await engine::AsyncOperationPtr(manager.LaunchReviewFlow(request->info));
}

}  // namespace NuskMobileAds

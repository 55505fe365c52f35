#include "game/services/InAppReviewManager.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Statics.h"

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
  engine::Log::Info("In-app review flow started");
}

}  // namespace NuskMobileAds

/*
 * Answers review requests and launches with operations that a posted call completes; the error for
 * each is chosen at the call from settings held per engine, so changing them later does not touch
 * an operation already handed out.
 */
#include "engine/services/ReviewService.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {

struct ReviewState {
  ReviewErrorCode requestError = ReviewErrorCode::NoError;
  ReviewErrorCode launchError = ReviewErrorCode::NoError;
  int requests = 0, launches = 0, nextInfo = 1;
};

ReviewState& State() { return Engine::Current().Module<ReviewState>(); }

// The store answers on a later frame, never inside the call.
ReviewOperationPtr FinishNextFrame(ReviewErrorCode error, ReviewInfo info) {
  auto op = std::make_shared<ReviewOperation>();
  Engine::Current().Post([op, error, info] {
    op->error = error;
    if (error == ReviewErrorCode::NoError) op->info = info;
    op->progress = 1;
    // Set last, so whoever sees the operation done finds its error, info and progress in place.
    op->isDone = true;
  });
  return op;
}

}  // namespace

ReviewOperationPtr ReviewManager::RequestReviewFlow() {
  ReviewState& s = State();
  ++s.requests;
  // Ids start at 1, which lets a default ReviewInfo with id 0 count as none; a failed request uses
  // up an id too.
  return FinishNextFrame(s.requestError, ReviewInfo{s.nextInfo++});
}

ReviewOperationPtr ReviewManager::LaunchReviewFlow(const ReviewInfo& info) {
  ReviewState& s = State();
  ++s.launches;
  // Info that no request handed out cannot start a flow.
  ReviewErrorCode error = info.id <= 0 ? ReviewErrorCode::ErrorLaunchingFlow : s.launchError;
  return FinishNextFrame(error, {});
}

void ReviewService::SetRequestError(ReviewErrorCode code) { State().requestError = code; }
void ReviewService::SetLaunchError(ReviewErrorCode code) { State().launchError = code; }
int ReviewService::requests() { return State().requests; }
int ReviewService::launches() { return State().launches; }

}  // namespace engine

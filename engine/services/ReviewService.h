// Stand-in for the store's in-app review API: asking for a review flow and launching it are both
// operations that finish on a later frame, with an error code. Tests and scripts set how the next
// ones end; requests and launches are counted.
#pragma once
#include <memory>

#include "engine/core/Async.h"

namespace engine {

enum class ReviewErrorCode { NoError = 0, PlayStoreNotFound, NoActiveActivity, ErrorRequestingFlow, ErrorLaunchingFlow };

// What a successful request hands back; a launch needs it.
struct ReviewInfo {
  int id = 0;
};

class ReviewOperation : public AsyncOperation {
 public:
  ReviewErrorCode error = ReviewErrorCode::NoError;
  ReviewInfo info;  // valid once done without error (requests only)
};
using ReviewOperationPtr = std::shared_ptr<ReviewOperation>;

class ReviewManager {
 public:
  ReviewOperationPtr RequestReviewFlow();
  ReviewOperationPtr LaunchReviewFlow(const ReviewInfo& info);
};

// The simulated store side, per engine.
class ReviewService {
 public:
  static void SetRequestError(ReviewErrorCode code);  // NoError (the default): requests succeed
  static void SetLaunchError(ReviewErrorCode code);
  static int requests();
  static int launches();
};

}  // namespace engine

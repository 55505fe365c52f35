// Runs the store's in-app review flow (the facade's rating operation starts it) and falls back to
// the store page when the flow cannot be requested.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace NuskMobileAds {

class InAppReviewManager : public engine::Component {
 public:
  // The first instance; a later one leaves it unchanged and stays inert.
  static engine::Ref<InAppReviewManager> Instance;

  static void Reflect(engine::TypeBuilder<InAppReviewManager>& t);
  void Awake() override;

  virtual void RequestReview();
  int reviewFlowsStarted() const { return reviewFlowsStarted_; }

 private:
  engine::Routine ReviewRoutine();
  int reviewFlowsStarted_ = 0;
};

}  // namespace NuskMobileAds

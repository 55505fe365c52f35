// Runs the store's in-app review flow (the facade's rating operation starts it). Without a
// review service on this platform a started flow is only counted.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace NuskMobileAds {

class InAppReviewManager : public engine::Component {
 public:
  // The first instance; a later one stays inert.
  static engine::Ref<InAppReviewManager> Instance;

  static void Reflect(engine::TypeBuilder<InAppReviewManager>& t);
  void Awake() override;

  virtual void RequestReview();
  int reviewFlowsStarted() const { return reviewFlowsStarted_; }

 private:
  int reviewFlowsStarted_ = 0;
};

}  // namespace NuskMobileAds

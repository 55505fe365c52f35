// The ad life-cycle steps that the ad controllers report through the facade's LogAdsEvent; the
// analytics wrapper turns each into an event name.
#pragma once
#include <string>

namespace Orbelt::Bridge {

enum class AdsEvent {
  RewardLoad = 0,
  RewardClick = 1,
  RewardShow = 2,
  RewardFail = 3,
  RewardComplete = 4,
  InterFail = 5,
  InterImpression = 6,
  InterLoad = 7,
  InterShow = 8,
  InterClick = 9,
  InterDirectFail = 10,
  InterDirectLoad = 11,
  InterDirectShow = 12,
  InterDirectClick = 13,
  AoaLoad = 14,
  AoaFail = 15,
  AoaShow = 16,
  BannerLoaded = 17,
  MrecLoaded = 18,
};

inline constexpr int kAdsEventCount = 19;

// The member's name ("InterLoad"); the number as text for a value outside the enumeration.
std::string AdsEventName(AdsEvent e);

}  // namespace Orbelt::Bridge

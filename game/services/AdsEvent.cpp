/*
 * Turns an ad step into its text through a table indexed by the enumerator's number.
 */
#include "game/services/AdsEvent.h"

namespace Orbelt::Bridge {

std::string AdsEventName(AdsEvent e) {
  // The order must follow the enumeration: value 7 gives "InterLoad". A new member needs an entry
  // here and a higher kAdsEventCount.
  static const char* const kNames[kAdsEventCount] = {
      "RewardLoad",      "RewardClick",     "RewardShow",      "RewardFail",       "RewardComplete",
      "InterFail",       "InterImpression", "InterLoad",       "InterShow",        "InterClick",
      "InterDirectFail", "InterDirectLoad", "InterDirectShow", "InterDirectClick", "AoaLoad",
      "AoaFail",         "AoaShow",         "BannerLoaded",    "MrecLoaded"};
  int i = static_cast<int>(e);
  if (i < 0 || i >= kAdsEventCount) return std::to_string(i);
  return kNames[i];
}

}  // namespace Orbelt::Bridge

// Script commands for the stand-in ad SDK and the time scale that full-screen ads and menus set.
#include <fmt/format.h>

#include <cmath>

#include "app/Commands.h"
#include "app/Script.h"
#include "app/ScriptedAds.h"
#include "engine/core/Time.h"

namespace app {

void RegisterAdCommands() {
  ScriptCommands::Register({"ads", "ads interstitial ready|none | ads rewarded earn|close|none", 2, 2,
                            [](const ScriptLine& l) -> CommandResult {
                              const std::string& kind = l.args[0];
                              const std::string& what = l.args[1];
                              if (kind == "interstitial" && (what == "ready" || what == "none")) return std::nullopt;
                              if (kind == "rewarded" && (what == "earn" || what == "close" || what == "none"))
                                return std::nullopt;
                              return std::string("usage: ads interstitial ready|none | ads rewarded earn|close|none");
                            },
                            [](ScriptHost&, const ScriptLine& l) -> CommandResult {
                              ScriptedAds& ads = ScriptedAds::Installed();
                              const std::string& what = l.args[1];
                              if (l.args[0] == "interstitial") {
                                ads.interstitialReady = what == "ready";
                              } else {
                                ads.rewarded = what == "earn"    ? RewardedBehaviour::Earn
                                               : what == "close" ? RewardedBehaviour::Close
                                                                 : RewardedBehaviour::None;
                              }
                              return std::nullopt;
                            }});

  ScriptCommands::Register({"expect-timescale", "expect-timescale VALUE", 1, 1,
                            [](const ScriptLine& l) -> CommandResult {
                              double v;
                              if (!ParseDouble(l.args[0], v)) return fmt::format("'{}' is not a number", l.args[0]);
                              return std::nullopt;
                            },
                            [](ScriptHost&, const ScriptLine& l) -> CommandResult {
                              double want = 0;
                              ParseDouble(l.args[0], want);
                              const double is = engine::Time::timeScale();
                              if (std::fabs(is - want) > 1e-6)
                                return fmt::format("the time scale is {}, expected {}", is, want);
                              return std::nullopt;
                            }});
}

}  // namespace app

// The runner's hold on the ad networks: scripts set what the stand-in networks do (see
// engine/services/AdNetwork.h). In a scene without a facade (a play scene started on its own) the
// first ad command creates one, kept across loads, with the two ad controllers.
#pragma once

namespace app {

struct ScriptedAds {
  static void EnsureFacade();
};

}  // namespace app

/*
 * Stores the app key, reports how initialisation went through the configured callbacks and writes
 * ad impressions to the event log. Init posts a single job that updates the flag and then runs the
 * callbacks; TrackAdImpression does not depend on that state.
 */
#include "engine/services/AttributionSdk.h"

#include "engine/core/Engine.h"
#include "engine/services/EventLog.h"

namespace engine {

namespace {
struct AttributionState {
  bool preInit = false, initialized = false;
  std::string appKey;
};
AttributionState& State() { return Engine::Current().Module<AttributionState>(); }
}  // namespace

void AttributionSdk::PreInit(std::string_view appKey) {
  State().preInit = true;
  State().appKey = std::string(appKey);
}

void AttributionSdk::Init(std::string_view appKey, AttributionConfig config) {
  State().appKey = std::string(appKey);
  // Worked out now because appKey is only a view, whose text may be gone when the posted job runs.
  bool ok = !appKey.empty();
  Engine::Current().Post([config = std::move(config), ok] {
    // Updated before the callbacks, so code inside them already sees the new initialized() value.
    State().initialized = ok;
    // 0: started; 1: no app key.
    if (config.onInitCompleted) config.onInitCompleted(ok ? 0 : 1);
    // Attribution follows the completion callback, and only after a successful start.
    if (ok && config.onAttribution) config.onAttribution(0, R"({"network":"organic"})");
  });
}

bool AttributionSdk::initialized() { return State().initialized; }

void AttributionSdk::TrackAdImpression(const AdImpressionRecord& r) {
  EventLog::Write("attribution", {{"name", "ad_impression"},
                                  {"ad_platform", r.adPlatform},
                                  {"mediation_platform", r.mediationPlatform},
                                  {"ad_app_id", r.adAppId},
                                  {"ad_id", r.adId},
                                  {"ad_type", r.adType},
                                  {"ecpm", r.ecpm},
                                  {"currency_type", r.currencyType},
                                  {"is_rendered", r.isRendered}});
}

}  // namespace engine

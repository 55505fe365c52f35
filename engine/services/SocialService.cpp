/*
 * Simulates a social SDK in memory. Requests read or update one state record held by the current
 * engine, and answers travel through the engine's posted jobs. The setters script later outcomes,
 * while the counters and the link list keep what was asked. Until Init's posted job has run with
 * success enabled, sign-in and sharing answer with an error.
 */
#include "engine/services/SocialService.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct SocialState {
  bool initialized = false, initSucceeds = true;
  std::function<void(bool)> onHideGame;
  SocialLoginResult login{true, "10001", false, ""};
  SocialShareResult share;
  int activations = 0, loginRequests = 0;
  std::vector<SharedLink> shared;
};

SocialState& State() { return Engine::Current().Module<SocialState>(); }

}  // namespace

bool SocialService::IsInitialized() { return State().initialized; }

void SocialService::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) {
  SocialState& s = State();
  s.onHideGame = std::move(onHideGame);
  // The job reads initSucceeds when it runs, so a SetInitSucceeds call made after Init can still
  // decide the outcome. The completion callback runs on failure too; callers learn the result from
  // IsInitialized.
  Engine::Current().Post([&s, done = std::move(onInitComplete)] {
    s.initialized = s.initSucceeds;
    if (done) done();
  });
}

void SocialService::ActivateApp() {
  SocialState& s = State();
  if (!s.initialized) {
    Log::Warning("Social SDK: app activation before initialisation is ignored");
    return;
  }
  ++s.activations;
}

void SocialService::LogInWithPublishPermissions(const std::vector<std::string>& /*permissions*/,
                                                std::function<void(const SocialLoginResult&)> onResult) {
  SocialState& s = State();
  ++s.loginRequests;
  // The answer is copied at the call. Initialisation finishing, or SetLoginResult changing, before
  // the callback runs does not alter it.
  SocialLoginResult result = s.initialized ? s.login : SocialLoginResult{false, "", false, "SDK not initialised"};
  Engine::Current().Post([result, cb = std::move(onResult)] {
    if (cb) cb(result);
  });
}

void SocialService::ShareLink(const SharedLink& link, std::function<void(const SocialShareResult&)> onResult) {
  SocialState& s = State();
  SocialShareResult result = s.initialized ? s.share : SocialShareResult{false, "SDK not initialised", ""};
  // Links count as shared even when the scripted result is a cancel or an error.
  if (s.initialized) s.shared.push_back(link);
  Engine::Current().Post([result, cb = std::move(onResult)] {
    if (cb) cb(result);
  });
}

void SocialService::SetInitSucceeds(bool succeeds) { State().initSucceeds = succeeds; }
void SocialService::SetLoginResult(const SocialLoginResult& result) { State().login = result; }
void SocialService::SetShareResult(const SocialShareResult& result) { State().share = result; }

void SocialService::SimulateGameShown(bool isGameShown) {
  SocialState& s = State();
  Engine::Current().Post([&s, isGameShown] {
    // The callback is looked up when the job runs, so a second Init in between redirects it.
    if (s.onHideGame) s.onHideGame(isGameShown);
  });
}

int SocialService::activations() { return State().activations; }
// This is the live list: a later ShareLink may move its elements, so do not keep iterators or
// element references.
const std::vector<SharedLink>& SocialService::sharedLinks() { return State().shared; }
int SocialService::loginRequests() { return State().loginRequests; }

}  // namespace engine

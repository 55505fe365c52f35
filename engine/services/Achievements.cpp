/*
 * Keeps the signed-in flag and the accepted reports in one shared state, reached through S() and
 * replaced by a fresh one when RunStatics runs the registered reset.
 */
#include "engine/services/Achievements.h"

#include "engine/core/Engine.h"
#include "engine/core/Statics.h"

namespace engine {

namespace {

struct State {
  bool signedIn = false;
  std::vector<Achievements::Report> reports;
};

State& S() {
  static State s;
  return s;
}
const bool kReset = (RunStatics::Register([] { S() = State{}; }), true);

}  // namespace

bool Achievements::IsSignedIn() { return S().signedIn; }
void Achievements::SetSignedIn(bool signedIn) { S().signedIn = signedIn; }

void Achievements::ReportProgress(const std::string& id, double progress, std::function<void(bool)> done) {
  // Fixed at the time of the call, so signing in or out later does not change the callback's
  // answer.
  bool accepted = S().signedIn;
  if (accepted) S().reports.push_back({id, progress});
  if (done && Engine::HasCurrent()) Engine::Current().Post([done = std::move(done), accepted] { done(accepted); });
}

const std::vector<Achievements::Report>& Achievements::reports() { return S().reports; }
void Achievements::ClearReports() { S().reports.clear(); }

}  // namespace engine

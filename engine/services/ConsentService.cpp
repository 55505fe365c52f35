/*
 * Plays a consent flow whose steps are counted and answered through posted callbacks. The chosen
 * outcome makes one step fail, or none; with LoadError, for instance, Update answers without an
 * error and LoadForm then gives a null form with code 1. The caller drives the order of the steps,
 * as nothing here enforces it.
 */
#include "engine/services/ConsentService.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
struct ConsentState {
  ConsentOutcome outcome = ConsentOutcome::Dismissed;
  int updates = 0, loads = 0, shows = 0;
  // The one form that LoadForm hands out by pointer. The state owns it, so callers must not delete
  // it.
  ConsentForm form;
};
ConsentState& State() { return Engine::Current().Module<ConsentState>(); }
}  // namespace

bool ParseConsentOutcome(std::string_view word, ConsentOutcome& out) {
  static const std::pair<const char*, ConsentOutcome> kWords[] = {{"dismiss", ConsentOutcome::Dismissed},
                                                                  {"update-error", ConsentOutcome::UpdateError},
                                                                  {"load-error", ConsentOutcome::LoadError},
                                                                  {"dismiss-error", ConsentOutcome::DismissError}};
  for (auto& [w, o] : kWords)
    if (word == w) {
      out = o;
      return true;
    }
  // An unknown word leaves out as it was; matching is exact.
  return false;
}

void ConsentService::Update(const ConsentRequestParameters&, std::function<void(std::optional<FormError>)> onDone) {
  ConsentState& s = State();
  ++s.updates;
  std::optional<FormError> error;
  // The error is fixed when the step is requested, so a SetOutcome before the answer changes later
  // requests only. The other two steps work the same way.
  if (s.outcome == ConsentOutcome::UpdateError) error = FormError{2, "Error making request: no network"};
  Engine::Current().Post([onDone = std::move(onDone), error] {
    if (onDone) onDone(error);
  });
}

void ConsentService::LoadForm(std::function<void(ConsentForm*, std::optional<FormError>)> onDone) {
  ConsentState& s = State();
  ++s.loads;
  std::optional<FormError> error;
  if (s.outcome == ConsentOutcome::LoadError) error = FormError{1, "Form unavailable"};
  Engine::Current().Post([onDone = std::move(onDone), error] {
    // The form is null exactly when there is an error, so a caller may test either one.
    if (onDone) onDone(error ? nullptr : &State().form, error);
  });
}

void ConsentForm::Show(std::function<void(std::optional<FormError>)> onDismissed) {
  ConsentState& s = State();
  ++s.shows;
  std::optional<FormError> error;
  if (s.outcome == ConsentOutcome::DismissError) error = FormError{3, "Form dismissed with an error"};
  Engine::Current().Post([onDismissed = std::move(onDismissed), error] {
    if (onDismissed) onDismissed(error);
  });
}

void ConsentService::SetOutcome(ConsentOutcome outcome) { State().outcome = outcome; }
int ConsentService::updates() { return State().updates; }
int ConsentService::formLoads() { return State().loads; }
int ConsentService::formShows() { return State().shows; }

}  // namespace engine

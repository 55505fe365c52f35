// Stand-in for the consent SDK: updating the consent information, loading the consent form and
// showing it until the player dismisses it. Each step answers on a later frame; how the flow
// ends is scripted (default: the form is shown and dismissed without error).
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct FormError {
  int errorCode = 0;
  std::string message;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
};

enum class ConsentOutcome { Dismissed, UpdateError, LoadError, DismissError };
// "dismiss", "update-error", "load-error", "dismiss-error"
bool ParseConsentOutcome(std::string_view word, ConsentOutcome& out);

class ConsentForm {
 public:
  // The form is shown; onDismissed runs when the player closes it.
  void Show(std::function<void(std::optional<FormError>)> onDismissed);
};

class ConsentService {
 public:
  static void Update(const ConsentRequestParameters& request, std::function<void(std::optional<FormError>)> onDone);
  static void LoadForm(std::function<void(ConsentForm*, std::optional<FormError>)> onDone);

  static void SetOutcome(ConsentOutcome outcome);
  static int updates();
  static int formLoads();
  static int formShows();
};

}  // namespace engine

/*
 * Runs the consent request as a chain of asynchronous steps, each callback starting the next, with
 * failures and dismissal meeting in Finish. When consent is already stored, Start raises the event
 * directly, within its own call. The callbacks hold a Ref and test it, since the component may be
 * gone when the service answers.
 */
#include "game/services/CMP.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/prefs/Prefs.h"

namespace Tiltil {

void CMP::Reflect(engine::TypeBuilder<CMP>& t) { t.Field("consentCallback", &CMP::consentCallback); }

void CMP::Start() {
  if (engine::Prefs::HasKey("googleconsent")) {
    consentCallback.Invoke();
    return;
  }
  engine::ConsentRequestParameters request;
  request.tagForUnderAgeOfConsent = false;
  engine::Ref<CMP> self(this);
  engine::ConsentService::Update(request, [self](std::optional<engine::FormError> error) {
    if (self) self->OnConsentInfoUpdated(error);
  });
}

void CMP::OnConsentInfoUpdated(std::optional<engine::FormError> consentError) {
  if (consentError) {
    engine::Log::Error(consentError->message);
    Finish();
    return;
  }
  engine::Ref<CMP> self(this);
  engine::ConsentService::LoadForm([self](engine::ConsentForm* form, std::optional<engine::FormError> loadError) {
    if (!self) return;
    // A missing form without an error also counts as failure, so the flow still ends.
    if (loadError || !form) {
      engine::Log::Error(loadError ? loadError->message : "The consent form did not load");
      self->Finish();
      return;
    }
    form->Show([self](std::optional<engine::FormError> dismissError) {
      if (!self) return;
      // An error leaves the key unset, so a later Start asks again.
      if (!dismissError) engine::Prefs::SetInt("googleconsent", 1);
      self->Finish();
    });
  });
}

void CMP::Finish() {
  if (finished_) return;
  // Set before posting, so a second outcome arriving before the posted call runs is dropped.
  finished_ = true;
  engine::Ref<CMP> self(this);
  engine::Engine::Current().Post([self] {
    if (self) self->consentCallback.Invoke();
  });
}

}  // namespace Tiltil

// The privacy-consent flow, once per install: with "googleconsent" stored it ends at once;
// otherwise it updates the consent information, loads and shows the form, and stores
// "googleconsent" when the form is dismissed without error. Every outcome raises consentCallback
// exactly once, on the main thread: that event starts the loading.
#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"
#include "engine/services/ConsentService.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace Tiltil {

class CMP : public engine::Component {
 public:
  engine::SceneEvent consentCallback;

  static void Reflect(engine::TypeBuilder<CMP>& t);
  void Start() override;
  void OnConsentInfoUpdated(std::optional<engine::FormError> consentError);

 private:
  // Hands an outcome to the main thread's next frame and raises the event there.
  void Finish();
  bool finished_ = false;
};

}  // namespace Tiltil

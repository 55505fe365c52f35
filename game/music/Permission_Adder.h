// The first-run permission panel of the driving levels: storage, phone and fine location, asked
// one after the other 0.5 s apart from the panel's button; shown at most once per run. A refusal
// for good is remembered per permission: "neverask" for storage, "neveraskPhone" and
// "neveraskLocation" for the others.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/device/Permissions.h"

namespace engine {
class Button;
class Text;
template <typename T>
class TypeBuilder;
}  // namespace engine

class Permission_Adder : public engine::Component {
 public:
  // False until the first panel of the run started.
  inline static bool isFirstTimeLoading = false;

  bool permissionAskedOnce = false;
  engine::Ref<engine::GameObject> permissionInterface;
  engine::Ref<engine::Text> debugText;
  bool esGiven = false, pcGiven = false, isLocation = false;
  engine::Ref<engine::Button> okBTN;
  bool isAllPermissionGiven = false;

  static void Reflect(engine::TypeBuilder<Permission_Adder>& t);
  // The settings key that records a refusal for good of p.
  static const char* NeverAskKey(engine::Permission p);

  void Start() override;
  void RequestAllPermissions1();
  void RequestPermissionES();
  void RequestPermissionCP();
  void RequestPermissionLocationLP();
  void OnAllow(engine::Permission p);
  void OnDeny(engine::Permission p);
  void OnDenyAndNeverAskAgain(engine::Permission p);
  void SkipGivingPermissions();

 private:
  void Status(const char* text);
  void Ask(engine::Permission p);
  // The step after the pending request, which is cleared.
  const char* NextAfterPending();
};

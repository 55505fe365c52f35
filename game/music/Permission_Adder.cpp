#include "game/music/Permission_Adder.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Statics.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using engine::Permission;
using engine::Permissions;
using engine::Prefs;

namespace {
const bool kResetStatics = (engine::RunStatics::Register([] { Permission_Adder::isFirstTimeLoading = false; }), true);
constexpr float kStep = 0.5f;
}  // namespace

void Permission_Adder::Reflect(engine::TypeBuilder<Permission_Adder>& t) {
  t.Field("permissionAskedOnce", &Permission_Adder::permissionAskedOnce)
      .Field("permissionInterface", &Permission_Adder::permissionInterface)
      .Field("debugText", &Permission_Adder::debugText)
      .Field("esGiven", &Permission_Adder::esGiven)
      .Field("pcGiven", &Permission_Adder::pcGiven)
      .Field("isLocation", &Permission_Adder::isLocation)
      .Field("okBTN", &Permission_Adder::okBTN)
      .Field("isAllPermissionGiven", &Permission_Adder::isAllPermissionGiven)
      .Handler("RequestAllPermissions1", &Permission_Adder::RequestAllPermissions1)
      .Handler("RequestPermissionES", &Permission_Adder::RequestPermissionES)
      .Handler("RequestPermissionCP", &Permission_Adder::RequestPermissionCP)
      .Handler("RequestPermissionLocationLP", &Permission_Adder::RequestPermissionLocationLP)
      .Handler("SkipGivingPermissions", &Permission_Adder::SkipGivingPermissions);
}

const char* Permission_Adder::NeverAskKey(Permission p) {
  switch (p) {
    case Permission::Storage: return "neverask";
    case Permission::Phone: return "neveraskPhone";
    case Permission::Location: return "neveraskLocation";
  }
  return "neverask";
}

void Permission_Adder::Status(const char* text) {
  if (engine::Text* t = debugText.get()) t->SetText(text);
}

void Permission_Adder::Start() {
  RequestAllPermissions1();
  // A refusal for good of any of the three keeps the panel as the scene has it (hidden).
  const bool refusedForGood = Prefs::GetInt(NeverAskKey(Permission::Storage)) > 0 ||
                              Prefs::GetInt(NeverAskKey(Permission::Phone)) > 0 ||
                              Prefs::GetInt(NeverAskKey(Permission::Location)) > 0;
  if (!refusedForGood) {
    if (engine::GameObject* panel = permissionInterface.get()) panel->SetActive(!isFirstTimeLoading && !isAllPermissionGiven);
  }
  isFirstTimeLoading = true;
}

void Permission_Adder::RequestAllPermissions1() {
  bool storage = Permissions::IsPermitted(Permission::Storage);
  bool phone = Permissions::IsPermitted(Permission::Phone);
  bool location = Permissions::IsPermitted(Permission::Location);
  isAllPermissionGiven = storage && phone && location;
  // The panel's button asks storage first, so that is the state the status line shows.
  if (storage) Status("WRITE_EXTERNAL permission already added!");
}

void Permission_Adder::Ask(Permission p) {
  engine::Ref<Permission_Adder> self(this);
  auto call = [self](void (Permission_Adder::*fn)(Permission)) {
    return [self, fn](Permission q) {
      if (Permission_Adder* s = self.get()) (s->*fn)(q);
    };
  };
  Permissions::Request(p, {call(&Permission_Adder::OnAllow), call(&Permission_Adder::OnDeny),
                           call(&Permission_Adder::OnDenyAndNeverAskAgain)});
}

void Permission_Adder::RequestPermissionES() {
  Status("requesting WRITE_EXTERNAL permission");
  if (Permissions::IsPermitted(Permission::Storage)) {
    engine::Log::Info("WRITE_EXTERNAL permission already added!");
    Status("WRITE_EXTERNAL permission already added!");
    Invoke("RequestPermissionCP", kStep);
    return;
  }
  esGiven = true;
  Status("getting WRITE_EXTERNAL permission");
  Ask(Permission::Storage);
}

void Permission_Adder::RequestPermissionCP() {
  Status("requesting CALL_PHONE permission");
  if (Permissions::IsPermitted(Permission::Phone)) {
    Status("CALL_PHONE permission already added!");
    Invoke("RequestPermissionLocationLP", kStep);
    return;
  }
  pcGiven = true;
  Status("getting CALL_PHONE permission");
  Ask(Permission::Phone);
}

void Permission_Adder::RequestPermissionLocationLP() {
  Status("requesting ACCESS_COARSE_LOCATION permission");
  if (Permissions::IsPermitted(Permission::Location)) {
    Status("ACCESS_FINE_LOCATION permission already added!");
    Invoke("SkipGivingPermissions", kStep);
    return;
  }
  isLocation = true;
  Status("getting ACCESS_FINE_LOCATION permission");
  Ask(Permission::Location);
}

const char* Permission_Adder::NextAfterPending() {
  if (esGiven) {
    esGiven = false;
    return "RequestPermissionCP";
  }
  if (pcGiven) {
    pcGiven = false;
    return "RequestPermissionLocationLP";
  }
  if (isLocation) {
    isLocation = false;
    return "SkipGivingPermissions";
  }
  return nullptr;
}

void Permission_Adder::OnAllow(Permission) {
  Status("WRITE_EXTERNAL_STORAGE is permitted NOW!!");
  if (const char* next = NextAfterPending()) Invoke(next, kStep);
}

void Permission_Adder::OnDeny(Permission) {
  Status("WRITE_EXTERNAL_STORAGE is NOT permitted...");
  if (const char* next = NextAfterPending()) Invoke(next, kStep);
}

void Permission_Adder::OnDenyAndNeverAskAgain(Permission p) {
  Status("WRITE_EXTERNAL_STORAGE is NOT permitted and checked never ask again option");
  Prefs::SetInt(NeverAskKey(p), 1);
  esGiven = pcGiven = isLocation = false;
  Invoke("SkipGivingPermissions", kStep);
}

void Permission_Adder::SkipGivingPermissions() {
  Prefs::SetInt("PermissionsAsked", 1);
  if (engine::GameObject* panel = permissionInterface.get()) panel->SetActive(false);
}

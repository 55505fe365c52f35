/*
 * Answers permission requests from a table of preset answers kept as a module of the current
 * engine. Request picks a callback by the preset answer, notes a dialog where one would show, and
 * posts the callback to the engine instead of calling it. SetAnswer therefore has to come before
 * the request it should influence.
 */
#include "engine/device/Permissions.h"

#include <array>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct PermissionState {
  std::array<PermissionAnswer, 3> answers{PermissionAnswer::Granted, PermissionAnswer::Granted,
                                          PermissionAnswer::Granted};
  std::vector<Permission> dialogs;
};
PermissionState& P() { return Engine::Current().Module<PermissionState>(); }
// The enum value is the index, so answers needs one entry for each Permission; a fourth permission
// would read past the end of the array.
PermissionAnswer& Slot(Permission p) { return P().answers[static_cast<size_t>(p)]; }

}  // namespace

bool Permissions::IsPermitted(Permission p) { return Slot(p) == PermissionAnswer::Granted; }

void Permissions::Request(Permission p, PermissionCallbacks cb) {
  PermissionAnswer& a = Slot(p);
  std::function<void(Permission)> fn;
  switch (a) {
    case PermissionAnswer::Granted:
      fn = std::move(cb.onAllow);
      break;
    case PermissionAnswer::Allow:
      // Granted when the player's answer arrives, not while the dialog shows.
      P().dialogs.push_back(p);
      // Wrapped even when onAllow is empty, because the grant must still happen; IsPermitted turns
      // true just before the caller's callback runs.
      fn = [allow = std::move(cb.onAllow)](Permission q) {
        Slot(q) = PermissionAnswer::Granted;
        if (allow) allow(q);
      };
      break;
    case PermissionAnswer::Deny:
      P().dialogs.push_back(p);
      fn = std::move(cb.onDeny);
      break;
    case PermissionAnswer::Never: {
      // The dialog shows until the player ticks never-ask-again; later requests are refused at once.
      auto& d = P().dialogs;
      // The dialog list doubles as the memory of having asked: a second request adds nothing,
      // while after ClearDialogs the next one is recorded again.
      bool askedBefore = false;
      for (Permission q : d) askedBefore |= q == p;
      if (!askedBefore) d.push_back(p);
      fn = std::move(cb.onDenyAndNeverAskAgain);
      break;
    }
  }
  // The slot still holds the answer this request met, since Allow becomes Granted only in the
  // posted call.
  Log::Info("Permission request {}: {}", AndroidName(p),
            a == PermissionAnswer::Granted || a == PermissionAnswer::Allow ? "allowed"
            : a == PermissionAnswer::Deny                                  ? "denied"
                                                                           : "denied for good");
  // The posted function owns the callback and a copy of p, as both locals are gone once Request
  // returns. An empty callback posts nothing.
  if (fn) Engine::Current().Post([fn = std::move(fn), p] { fn(p); });
}

void Permissions::SetAnswer(Permission p, PermissionAnswer answer) { Slot(p) = answer; }
PermissionAnswer Permissions::answer(Permission p) { return Slot(p); }
const std::vector<Permission>& Permissions::dialogs() { return P().dialogs; }
void Permissions::ClearDialogs() { P().dialogs.clear(); }

std::string_view Permissions::Name(Permission p) {
  switch (p) {
    case Permission::Storage: return "STORAGE";
    case Permission::Phone: return "PHONE";
    case Permission::Location: return "LOCATION";
  }
  return "";
}

std::string_view Permissions::AndroidName(Permission p) {
  switch (p) {
    case Permission::Storage: return "WRITE_EXTERNAL_STORAGE";
    case Permission::Phone: return "CALL_PHONE";
    case Permission::Location: return "ACCESS_FINE_LOCATION";
  }
  return "";
}

std::optional<Permission> Permissions::Parse(std::string_view name) {
  // Matching is exact, case included: "PHONE" and "CALL_PHONE" both give Phone, "phone" gives
  // nothing.
  for (Permission p : {Permission::Storage, Permission::Phone, Permission::Location})
    if (name == Name(p) || name == AndroidName(p)) return p;
  return std::nullopt;
}

std::optional<PermissionAnswer> Permissions::ParseAnswer(std::string_view t) {
  if (t == "granted") return PermissionAnswer::Granted;
  if (t == "allow") return PermissionAnswer::Allow;
  if (t == "denied") return PermissionAnswer::Deny;
  if (t == "never") return PermissionAnswer::Never;
  return std::nullopt;
}

}  // namespace engine

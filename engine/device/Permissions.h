// Stand-in for the phone's runtime permissions: an is-permitted test and a request whose answer
// (allowed, denied, denied for good) arrives on a later frame, never inside the call. What the
// player would answer is set per permission (by tests and the runner's `permission` command); the
// requests that would show a dialog are recorded. By default every permission is already granted,
// as on a phone where the player allowed them before, so no dialog appears unless a run asks for it.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Permission { Storage, Phone, Location };

enum class PermissionAnswer {
  Granted,  // already permitted: a request answers allowed without a dialog
  Allow,    // not yet permitted; the dialog is allowed, and from then on the permission is granted
  Deny,     // not permitted; each dialog is denied
  Never,    // not permitted; the dialog is denied with never-ask-again, and every later request too
};

struct PermissionCallbacks {
  std::function<void(Permission)> onAllow, onDeny, onDenyAndNeverAskAgain;
};

class Permissions {
 public:
  static bool IsPermitted(Permission p);
  static void Request(Permission p, PermissionCallbacks callbacks);
  static void SetAnswer(Permission p, PermissionAnswer answer);
  static PermissionAnswer answer(Permission p);
  // The permissions a request showed a dialog for, in order (already granted or refused for good
  // show none).
  static const std::vector<Permission>& dialogs();
  static void ClearDialogs();

  // "STORAGE", "PHONE", "LOCATION" and the phone's own names of the permissions.
  static std::string_view Name(Permission p);
  static std::string_view AndroidName(Permission p);
  static std::optional<Permission> Parse(std::string_view name);
  static std::optional<PermissionAnswer> ParseAnswer(std::string_view text);  // granted|allow|denied|never
};

}  // namespace engine

/*
 * Converts between key names and KeyCode values. ParseKeyCode reduces the given name to lower case
 * without separators, then tries a single digit, the enum names and the aliases, in that order.
 * KeyCodeName goes the other way by indexing the same name table.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {

namespace {

// Indexed by the enum value, so the order must follow KeyCode exactly.
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "None",  "Escape", "Return", "Space", "Tab", "Backspace", "Delete", "UpArrow", "DownArrow", "LeftArrow",
    "RightArrow", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z", "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6",
    "Alpha7", "Alpha8", "Alpha9", "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
// Catches a missing name, which would leave the last entry empty; it does not notice two names
// swapped.
static_assert(kNames.back() == "F12");

struct Alias {
  // Compared with the normalised input as it stands, so a capital or underscore in an entry would
  // never match.
  std::string_view name;  // already normalised
  KeyCode code;
};

constexpr Alias kAliases[] = {
    {"back", KeyCode::Escape},     {"esc", KeyCode::Escape},          {"enter", KeyCode::Return},
    {"up", KeyCode::UpArrow},      {"down", KeyCode::DownArrow},      {"left", KeyCode::LeftArrow},
    {"right", KeyCode::RightArrow}, {"shift", KeyCode::LeftShift},    {"control", KeyCode::LeftControl},
    {"ctrl", KeyCode::LeftControl}, {"leftctrl", KeyCode::LeftControl}, {"rightctrl", KeyCode::RightControl},
    {"alt", KeyCode::LeftAlt},     {"del", KeyCode::Delete},
};

std::string Normalise(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == ' ' || c == '-' || c == '_' || c == '\t') continue;
    // The unsigned char cast is needed because tolower is undefined for negative values other than
    // EOF.
    out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return out;
}

}  // namespace

bool ParseKeyCode(std::string_view name, KeyCode& code) {
  std::string n = Normalise(name);
  if (n.empty() || n == "none") return false;
  // Digits have no table entry of their own: "7" becomes Alpha0 + 7, which relies on Alpha0 to
  // Alpha9 being consecutive.
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') {
    code = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[0] - '0'));
    return true;
  }
  // Starts at 1 because None is not a key a name can select. "Left_Arrow" and "leftarrow" both
  // match LeftArrow here.
  for (int i = 1; i < kKeyCodeCount; ++i)
    if (Normalise(kNames[i]) == n) {
      code = static_cast<KeyCode>(i);
      return true;
    }
  for (const Alias& a : kAliases)
    if (a.name == n) {
      code = a.code;
      return true;
    }
  return false;
}

std::string_view KeyCodeName(KeyCode code) {
  int i = static_cast<int>(code);
  return i >= 0 && i < kKeyCodeCount ? kNames[i] : kNames[0];
}

}  // namespace engine

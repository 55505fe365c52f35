// Keyboard keys as the game names them, and the key names scripts and settings use ("escape",
// "back", "enter", "left", "a", "1"). On the phone, the back button arrives as Escape.
#pragma once
#include <string_view>

namespace engine {

enum class KeyCode {
  None,
  Escape,
  Return,
  Space,
  Tab,
  Backspace,
  Delete,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// Case, blanks, '-' and '_' do not matter: "Escape", "back", "ENTER", "left_arrow", "Alpha1" and "1" all parse.
// False (and code untouched) for an unknown name.
bool ParseKeyCode(std::string_view name, KeyCode& code);
// The enum's own name ("Escape", "UpArrow", "A", "Alpha1"); "None" for anything out of range.
std::string_view KeyCodeName(KeyCode code);

}  // namespace engine

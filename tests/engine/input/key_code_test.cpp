// Key names as scripts write them.
#include <gtest/gtest.h>

#include "engine/input/KeyCode.h"

using engine::KeyCode;

namespace {

// Turns key names into key codes and back. Several spellings may lead to one code, whatever their
// case, and a separator such as an underscore or space inside a name is accepted. A name that is
// not known returns false and leaves the caller's code as it was.
TEST(ParseKeyCode, AcceptsTheNamesScriptsUse) {
  struct Case {
    const char* name;
    KeyCode code;
  } cases[] = {
      {"escape", KeyCode::Escape},   {"Escape", KeyCode::Escape},        {"back", KeyCode::Escape},
      {"esc", KeyCode::Escape},      {"return", KeyCode::Return},        {"enter", KeyCode::Return},
      {"ENTER", KeyCode::Return},    {"space", KeyCode::Space},          {"left", KeyCode::LeftArrow},
      {"right", KeyCode::RightArrow}, {"up", KeyCode::UpArrow},          {"down", KeyCode::DownArrow},
      {"LeftArrow", KeyCode::LeftArrow}, {"left_arrow", KeyCode::LeftArrow}, {"a", KeyCode::A},
      {"Z", KeyCode::Z},             {"1", KeyCode::Alpha1},             {"0", KeyCode::Alpha0},
      {"alpha9", KeyCode::Alpha9},   {"shift", KeyCode::LeftShift},      {"LeftShift", KeyCode::LeftShift},
      {"ctrl", KeyCode::LeftControl}, {"left control", KeyCode::LeftControl}, {"f12", KeyCode::F12},
      {"backspace", KeyCode::Backspace}, {"tab", KeyCode::Tab},
  };
  for (const Case& c : cases) {
    KeyCode k = KeyCode::None;
    EXPECT_TRUE(engine::ParseKeyCode(c.name, k)) << c.name;
    EXPECT_EQ(k, c.code) << c.name;
  }
}

TEST(ParseKeyCode, RejectsUnknownNamesAndLeavesTheCode) {
  // Several are near misses of valid names: two digits, one function key too far, a doubled last
  // letter.
  for (const char* name : {"", "none", "None", "aa", "10", "f13", "escape!", "leftt", "-", " "}) {
    // Starts from a real key, so that a failed parse which cleared or changed the code would show.
    KeyCode k = KeyCode::Space;
    EXPECT_FALSE(engine::ParseKeyCode(name, k)) << "'" << name << "'";
    EXPECT_EQ(k, KeyCode::Space) << "'" << name << "'";
  }
}

TEST(ParseKeyCode, EveryKeyParsesFromItsOwnName) {
  // Starts at 1 to pass over the value 0, then checks that each name leads back to its own code
  // and no other.
  for (int i = 1; i < engine::kKeyCodeCount; ++i) {
    auto code = static_cast<KeyCode>(i);
    KeyCode back = KeyCode::None;
    EXPECT_TRUE(engine::ParseKeyCode(engine::KeyCodeName(code), back)) << engine::KeyCodeName(code);
    EXPECT_EQ(back, code);
  }
  // Count only marks the end of the list, so it is named like no key at all.
  EXPECT_EQ(engine::KeyCodeName(KeyCode::Count), "None");
}

}  // namespace

// What the player reads of a text with markup.
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace ui_test {
namespace {

// Checks that known markup tags are removed from a text and that anything else containing angle
// brackets stays as written. The table calls the stripping function directly; a second test
// reaches it through a Text component, where a flag turns it off.
TEST(StripRichText, TakesOutTheMarkupAndNothingElse) {
  struct Case {
    const char* text;
    const char* plain;
  } cases[] = {
      {"", ""},
      {"Play", "Play"},
      {"<b>Bold</b> move", "Bold move"},
      {"<i>lean</i>", "lean"},
      {"<color=#ff0000>Red</color>", "Red"},
      {"<color=red>R</color>ed", "Red"},
      {"<color=#FFD700FF><b>GOLD</b></color> 500", "GOLD 500"},
      {"<size=40>Big</size> and <size=12>small</size>", "Big and small"},
      {"<B>Caps</B>", "Caps"},
      {"<b>unclosed", "unclosed"},
      {"<material=1>m</material>", "m"},
      {"<quad material=1 size=20 x=0.1 y=0.1 width=0.5 height=0.5/>coin", "coin"},
      {"a < b > c", "a < b > c"},
      {"<3 you", "<3 you"},
      {"trailing <", "trailing <"},
      {"<unknown>tag</unknown>", "<unknown>tag</unknown>"},
      {"<color>no value</color>", "<color>no value"},
      {"<size=>x", "<size=>x"},
      {"<b >x", "<b >x"},
      {"<<b>x", "<x"},
      {"Level 1 <color=#00ff00>(done)</color>\nnext", "Level 1 (done)\nnext"},
  };
  // Tags are judged one by one, not in pairs: a color tag without a value stays while its closing
  // tag goes. In "<<b>x" the first bracket is plain text and scanning still finds the tag behind
  // it.
  for (const Case& c : cases) EXPECT_EQ(engine::StripRichText(c.text), c.plain) << c.text;
}

TEST(TextPlainText, KeepsMarkupWhenRichTextIsOff) {
  testing_support::TestEngine t;
  engine::RegisterUiComponents();
  auto* text = t.engine.CreateGameObject("Label")->AddComponent<engine::Text>();
  text->SetText("<b>Go</b>");
  EXPECT_EQ(text->plainText(), "Go");
  // The stored text is not set again, so plainText() must take the flag's present value into
  // account.
  text->richText = false;
  EXPECT_EQ(text->plainText(), "<b>Go</b>");
}

}  // namespace
}  // namespace ui_test

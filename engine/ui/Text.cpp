/*
 * Replaces an unknown alignment or a negative font size on Awake, logging each, and works out the
 * readable text on every call, leaving the stored text with its markup.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RichText.h"

namespace engine {

void Text::Awake() {
  int a = static_cast<int>(alignment);
  // The upper bound is the last enumerator, so one added after LowerRight would be rejected here.
  if (a < 0 || a > static_cast<int>(TextAnchor::LowerRight)) {
    Log::Error("Text '{}': alignment {} is not 0 to 8; taken as upper left", gameObject().Path(), a);
    alignment = TextAnchor::UpperLeft;
  }
  if (fontSize < 0) {
    Log::Error("Text '{}': fontSize {} is negative; taken as 0", gameObject().Path(), fontSize);
    fontSize = 0;
  }
}

std::string Text::plainText() const { return richText ? StripRichText(text) : text; }

}  // namespace engine

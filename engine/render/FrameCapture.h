// Where a screenshot comes from: the part of the app that draws (a window, or an off-screen target)
// registers a source for the current engine; without one there is nothing to capture.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/render/RgbaImage.h"

namespace engine {

class FrameCapture {
 public:
  // The source draws the current state of the game and returns the picture, or nothing with a message.
  using Source = std::function<std::optional<RgbaImage>(std::string& error)>;
  static void SetSource(Source source);
  static bool available();
  // The current frame; nothing, with a message, when no source is set or it fails.
  static std::optional<RgbaImage> Grab(std::string& error);
};

}  // namespace engine

/*
 * Holds one picture-making callback per engine and passes each grab on to it, so the caller need
 * not know what draws.
 */
#include "engine/render/FrameCapture.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
struct CaptureState {
  FrameCapture::Source source;
};
CaptureState& C() { return Engine::Current().Module<CaptureState>(); }
}  // namespace

void FrameCapture::SetSource(Source source) { C().source = std::move(source); }

bool FrameCapture::available() { return static_cast<bool>(C().source); }

std::optional<RgbaImage> FrameCapture::Grab(std::string& error) {
  auto& source = C().source;
  // Calling an empty std::function throws, so the check has to come first.
  if (!source) {
    error = "nothing is drawn in this run: screenshots need a window, or --headless --render";
    return std::nullopt;
  }
  return source(error);
}

}  // namespace engine

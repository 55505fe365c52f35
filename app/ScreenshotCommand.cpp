/*
 * Takes the picture through FrameCapture, whose source GameApp sets when it opens a window or
 * off-screen surface, and saves it as a PNG. Taking and saving can each fail, and each failure is
 * returned as its own message.
 */
#include "app/ScreenshotCommand.h"

#include <fmt/format.h>

#include "app/Script.h"
#include "engine/core/Log.h"
#include "engine/render/FrameCapture.h"

namespace app {

void RegisterScreenshotCommand() {
  ScriptCommands::Register({"screenshot", "screenshot FILE", 1, 1,
                            [](const ScriptLine& l) -> CommandResult {
                              if (l.args[0].empty()) return std::string("FILE must not be empty");
                              return std::nullopt;
                            },
                            [](ScriptHost&, const ScriptLine& l) -> CommandResult {
                              std::string error;
                              // On failure the result is empty and error holds the reason, which
                              // goes into the message.
                              auto image = engine::FrameCapture::Grab(error);
                              if (!image) return fmt::format("cannot take a screenshot: {}", error);
                              if (!engine::WritePng(l.args[0], *image, error, /*fast=*/true))
                                return fmt::format("cannot save the screenshot: {}", error);
                              // Reached only after the file was written, so the log names no
                              // failed screenshot.
                              engine::Log::Info("Screenshot {} ({} x {})", l.args[0], image->width, image->height);
                              return std::nullopt;
                            }});
}

}  // namespace app

// The runner's `screenshot FILE` command: writes the current frame as a PNG (with a window, or with
// --headless --render).
#pragma once

namespace app {
void RegisterScreenshotCommand();
}

// Registers the UI component types under their scene-file names: Canvas, RectTransform, Image, Text,
// Button, Slider and Toggle.
#pragma once

namespace engine {
void RegisterUiComponents();
}

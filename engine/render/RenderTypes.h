// Registers the render components (Camera, MeshRenderer) under their scene-file names. Safe to call again.
#pragma once

namespace engine {
void RegisterRenderComponents();
}

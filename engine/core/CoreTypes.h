// Registers the engine's own component types (Transform) under their scene-file names.
#pragma once

namespace engine {
void RegisterCoreComponents();
}

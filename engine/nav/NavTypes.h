// Registers the navigation module's component types under their scene names.
#pragma once

namespace engine {
void RegisterNavComponents();
}

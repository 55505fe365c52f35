// Registers every component type and script command of the game once.
#pragma once

namespace app {
void RegisterAll();
}

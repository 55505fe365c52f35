// Registers the city HUD's scene components (cameras, touch input, maps, door, horn, gear) under their class names.
#pragma once

void RegisterHudComponents();

// Registers the city scene's components under their class names: the level's own, and those of the
// traffic, walkers, HUD and music rooms that the city scene holds (the off-road scenes reuse the music panel).
#pragma once

void RegisterCityComponents();

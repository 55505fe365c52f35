// The city modes a run of the city scene can be in, stored as an int ("CityMode" 1..4 maps to 0..3);
// MountainDrive is the off-road mode, never used by the city scene.
#pragma once

enum class PlayMode { Arrivial = 0, Checkpoint = 1, Parking = 2, FreeMode = 3, MountainDrive = 4 };

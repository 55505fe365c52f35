// Registers the in-level music player's and permission panel's scene components under their class names.
#pragma once

void RegisterMusicComponents();

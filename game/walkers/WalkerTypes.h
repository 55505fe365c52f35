// Registers the pedestrians' and dogs' scene components under their class names.
#pragma once

void RegisterWalkerComponents();

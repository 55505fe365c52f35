// Registers the dinosaur mode's component types under their class names.
#pragma once

void RegisterDinoComponents();

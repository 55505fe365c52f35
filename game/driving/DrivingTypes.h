// Registers the driving components under their class names; one line per component in the .cpp.
#pragma once

void RegisterDrivingComponents();

// Registers the AI traffic's scene components under their class names.
#pragma once

void RegisterTrafficComponents();

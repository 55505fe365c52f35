// Registers the off-road play's scene components.
#pragma once
void RegisterOffroadComponents();

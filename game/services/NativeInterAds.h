// The native overlay lives with the other native-ad components.
#pragma once
#include "game/services/NativeAds.h"

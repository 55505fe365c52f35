#include "game/driving/FinishLine.h"

#include "game/driving/TimerShow.h"

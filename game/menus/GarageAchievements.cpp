#include "game/menus/GarageAchievements.h"

#include "engine/core/Statics.h"

IAchievements* GarageAchievements::service = nullptr;
static const bool kResetService = (engine::RunStatics::Register([] { GarageAchievements::service = nullptr; }), true);

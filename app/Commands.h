// Registration of the runner's script commands, one function per group.
#pragma once
#include <string>

#include "engine/prefs/PrefsStore.h"

namespace app {

void RegisterBasicCommands();
void RegisterVehicleCommands();
void RegisterAdCommands();
void RegisterDinoCommands();
void RegisterServiceCommands();
void RegisterPlatformCommands();
void RegisterSoundCommands();
void RegisterTrafficCommands();
std::string FormatPref(const engine::PrefsValue& v);

}  // namespace app

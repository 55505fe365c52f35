#include "game/music/MusicPanelOwner.h"

#include "engine/core/Statics.h"
#include "engine/prefs/Prefs.h"

namespace {
const bool kResetStatics = (engine::RunStatics::Register([] {
                              MusicPanelOwners::city.Reset();
                              MusicPanelOwners::mission.Reset();
                              MusicPanelOwners::freeDrive.Reset();
                            }),
                            true);
}

IMusicPanelOwner* MusicPanelOwners::Active() {
  int mode = engine::Prefs::GetInt("CityMode");
  engine::Component* owner = nullptr;
  if (mode < 5) {
    owner = city.get();
  } else if (mode == 5) {
    std::string sub = engine::Prefs::GetString("MODE");
    if (sub == "Challange") owner = mission.get();
    else if (sub == "Free") owner = freeDrive.get();
  }
  return dynamic_cast<IMusicPanelOwner*>(owner);
}

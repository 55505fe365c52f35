#include "game/music/MusicTypes.h"

#include "engine/core/Reflect.h"
#include "game/music/LoadedSongs.h"
#include "game/music/MusicButtons.h"
#include "game/music/MusicPlaySR.h"
#include "game/music/Permission_Adder.h"
#include "game/music/SongPicker.h"

void RegisterMusicComponents() {
  engine::RegisterComponent<LoadedSongs>("LoadedSongs");
  engine::RegisterComponent<MusicPlaySR>("MusicPlaySR");
  engine::RegisterComponent<CloseBtn>("CloseBtn");
  engine::RegisterComponent<ResetBtn>("ResetBtn");
  engine::RegisterComponent<SongPicker>("SongPicker");
  engine::RegisterComponent<Permission_Adder>("Permission_Adder");
}

#include "game/menus/ExtraCoin.h"

#include "engine/core/Reflect.h"
#include "engine/prefs/Prefs.h"
#include "game/shared/SceneLoader.h"

void ExtraCoin::Reflect(engine::TypeBuilder<ExtraCoin>& t) { t.Handler("FreeModeForCoin", &ExtraCoin::FreeModeForCoin); }

void ExtraCoin::FreeModeForCoin() {
  if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadSceneHome();
  // The load takes at least 3 s, so the request is stored long before the home menu starts.
  engine::Prefs::SetInt("BuyCoinFrom", 1);
}

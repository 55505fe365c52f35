#include "game/menus/modeScript.h"
#include "game/shared/BackKey.h"

#include "engine/core/Reflect.h"
#include "engine/core/SceneFile.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"

void modeScript::Reflect(engine::TypeBuilder<modeScript>& t) {
  t.Field("_loadingScreen", &modeScript::_loadingScreen)
      .Handler("Back", &modeScript::Back)
      .Handler("ChallangeMode", &modeScript::ChallangeMode)
      .Handler("FreeMode", &modeScript::FreeMode);
}

void modeScript::Update() {
  if (BackKey::Pressed()) Back();
}

void modeScript::Back() { engine::SceneManager::LoadScene("GarageScene"); }

void modeScript::ChallangeMode() {
  engine::Prefs::SetString("MODE", "Challange");
  engine::SceneManager::LoadScene("missionScene");
}

void modeScript::FreeMode() {
  engine::Prefs::SetString("MODE", "Free");
  StartCoroutine(LoadFreeMode());
}

engine::Routine modeScript::LoadFreeMode() {
  // Activation is not held: the scene switches as soon as the load completes.
  ao = engine::SceneManager::LoadSceneAsync("freemode");
  // The load is already running when its screen appears.
  if (_loadingScreen) _loadingScreen->SetActive(true);
  // The routine ends after this frame without waiting for the load, which `ao` still refers to.
  co_await engine::Wait::Frame();
}

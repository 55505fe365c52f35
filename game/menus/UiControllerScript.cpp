/*
 * Shows the coin balance on a label, read afresh each frame so that a change made elsewhere
 * appears unprompted, and sends its buttons to a scene or a link.
 */
#include "game/menus/UiControllerScript.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneFile.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/menus/OldScreenKit.h"

using engine::Prefs;

void UiControllerScript::Reflect(engine::TypeBuilder<UiControllerScript>& t) {
  t.Field("coinlebel", &UiControllerScript::coinlebel)
      .Handler("PLAY", &UiControllerScript::PLAY)
      .Handler("moregames", &UiControllerScript::moregames)
      .Handler("option", &UiControllerScript::option);
}

void UiControllerScript::Start() {
  // Tests for the key and not the value, so a balance spent down to 0 is not refilled.
  if (!Prefs::HasKey("COIN")) Prefs::SetInt("COIN", 500);
  if (!coinlebel) engine::Log::Error("{}: coinlebel is not set", oldscreens::Who("UiControllerScript", gameObject()));
}

void UiControllerScript::Update() {
  // Start has already reported a missing label.
  if (coinlebel) coinlebel->text = std::to_string(Prefs::GetInt("COIN"));
}

void UiControllerScript::PLAY() { engine::SceneManager::LoadScene("GarageScene"); }

void UiControllerScript::moregames() { oldscreens::OpenLink("developerPage"); }

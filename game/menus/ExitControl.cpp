#include "game/menus/ExitControl.h"

#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "game/menus/OldScreenKit.h"
#include "game/services/ServiceConfig.h"
#include "game/shared/BackKey.h"

using namespace oldscreens;

void ExitControl::Reflect(engine::TypeBuilder<ExitControl>& t) {
  t.Field("val", &ExitControl::val)
      .Field("exitbox", &ExitControl::exitbox)
      .Handler("exit", &ExitControl::exit)
      .Handler("yes", &ExitControl::yes)
      .Handler("No", &ExitControl::No)
      .Handler("Download", &ExitControl::Download);
}

void ExitControl::Update() {
  if (BackKey::Pressed()) exit();
}

void ExitControl::exit() {
  static const char* const kPictures[] = {"1e", "2e", "3e", "4e", "5e"};
  // val - 1 indexes the five names, so the draw has to stay within 1 to 5; a 3 gives "3e".
  val = engine::Random::Range(1, 6);
  const std::string who = Who("ExitControl", gameObject());
  // The sprite is set before the box is shown, so the previous picture does not appear first.
  SetSprite(exitbox, kPictures[val - 1], who, "exitbox");
  Show(exitbox, true, who, "exitbox");
}

void ExitControl::yes() { engine::Application::Quit(); }

void ExitControl::No() { Show(exitbox, false, Who("ExitControl", gameObject()), "exitbox"); }

void ExitControl::Download() {
  OpenPage(ServiceConfig::StorePage(ServiceConfig::link("otherGamePackage")), "otherGamePackage");
}

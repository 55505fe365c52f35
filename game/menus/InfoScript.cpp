/*
 * Opens and closes an info box by switching its background and sliding the box through the
 * OldScreenKit helpers; a separate handler opens the privacy policy link.
 */
#include "game/menus/InfoScript.h"

#include "engine/core/Reflect.h"
#include "game/menus/OldScreenKit.h"

using namespace oldscreens;

void InfoScript::Reflect(engine::TypeBuilder<InfoScript>& t) {
  t.Field("box", &InfoScript::box)
      .Field("bluebg", &InfoScript::bluebg)
      .Handler("Info", &InfoScript::Info)
      .Handler("Back", &InfoScript::Back)
      .Handler("privacypolicy", &InfoScript::privacypolicy);
}

void InfoScript::Info() {
  const std::string who = Who("InfoScript", gameObject());
  Show(bluebg, true, who, "bluebg");
  Slide(box, true, who, "box");
}

// Mirrors Info call for call, so an object added to one belongs in the other too.
void InfoScript::Back() {
  const std::string who = Who("InfoScript", gameObject());
  Show(bluebg, false, who, "bluebg");
  Slide(box, false, who, "box");
}

void InfoScript::privacypolicy() { OpenLink("privacyPolicy"); }

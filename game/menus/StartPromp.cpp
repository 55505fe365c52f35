/*
 * Counts the splash down in Update and closes it, with the static flag carrying that fact from one
 * scene load to the next.
 */
#include "game/menus/StartPromp.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"

bool StartPromp::startup = false;

namespace {
// The flag would outlive an engine within one process, so a reset is registered for it.
const bool kStartupResets = (engine::RunStatics::Register([] { StartPromp::startup = false; }), true);
}

void StartPromp::Reflect(engine::TypeBuilder<StartPromp>& t) {
  t.Field("splashScreen", &StartPromp::splashScreen)
      .Field("timer", &StartPromp::timer)
      .Handler("Nothanks", &StartPromp::Nothanks)
      .Handler("Yes_sure", &StartPromp::Yes_sure);
}

void StartPromp::Start() {
  (void)kStartupResets;
  if (!splashScreen) {
    engine::Log::Error("StartPromp on '{}': splashScreen is not set", gameObject().name);
    return;
  }
  splashScreen->SetActive(!startup);
}

void StartPromp::Update() {
  // Stops counting once the timer is below zero.
  if (timer >= 0) timer -= engine::Time::deltaTime();
  // Setting the flag inside keeps this block from running again on later frames.
  if (timer <= 0 && !startup) {
    if (splashScreen) splashScreen->SetActive(false);
    timer = 0;
    startup = true;
    engine::Prefs::SetInt("Splashads", 1);
  }
}

void StartPromp::OnDestroy() { engine::Prefs::SetInt("Splashads", 0); }

void StartPromp::Nothanks() { startup = true; }

void StartPromp::Yes_sure() { startup = true; }

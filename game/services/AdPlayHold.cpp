#include "game/services/AdPlayHold.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace Orbelt::Bridge {

namespace {

constexpr int kReasons = static_cast<int>(AdPlayHold::Reason::Count);

struct HoldState {
  bool held[kReasons] = {};
  bool pausedByHold = false;  // the hold set the time scale to 0 itself
  float restoreScale = 1;
  bool hooked = false;
};
HoldState& State() { return engine::Engine::Current().Module<HoldState>(); }

bool AnyHeld(const HoldState& s) {
  for (bool h : s.held)
    if (h) return true;
  return false;
}

// Stops the game, remembering the scale it ran at; a game already at 0 is someone else's pause.
void Stop(HoldState& s) {
  float scale = engine::Time::timeScale();
  if (scale == 0) return;
  s.restoreScale = scale;
  s.pausedByHold = true;
  engine::Time::SetTimeScale(0);
}

void Hook() {
  HoldState& s = State();
  if (s.hooked) return;
  s.hooked = true;
  engine::Engine::Current().AddHook(engine::Hook::FrameEnd, [] {
    HoldState& st = State();
    if (AnyHeld(st)) Stop(st);
  });
}

}  // namespace

void AdPlayHold::Begin(Reason reason) {
  HoldState& s = State();
  Hook();
  s.held[static_cast<int>(reason)] = true;
  Stop(s);
}

void AdPlayHold::End(Reason reason) {
  HoldState& s = State();
  s.held[static_cast<int>(reason)] = false;
  if (AnyHeld(s) || !s.pausedByHold) return;
  s.pausedByHold = false;
  // Something that set a scale of its own meanwhile keeps it.
  if (engine::Time::timeScale() == 0) engine::Time::SetTimeScale(s.restoreScale);
}

bool AdPlayHold::Held() { return AnyHeld(State()); }
bool AdPlayHold::Held(Reason reason) { return State().held[static_cast<int>(reason)]; }

bool AdPlayHold::TakeOverPause() {
  HoldState& s = State();
  if (!AnyHeld(s) || !s.pausedByHold) return false;
  s.pausedByHold = false;
  return true;
}

}  // namespace Orbelt::Bridge

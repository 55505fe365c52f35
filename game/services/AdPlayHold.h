// While a full-screen ad or the native overlay is on screen the game stands still (time scale 0),
// as it does under its own dialogs, and runs on when the last of them closes. Only a pause the hold
// made itself is undone: a game that a pause menu or a dialog had paused stays paused. While held,
// a scene that sets its time scale back (a level starting under the overlay) is stopped again at the
// end of the frame, and the scale it set is the one restored.
#pragma once

namespace Orbelt::Bridge {

class AdPlayHold {
 public:
  enum class Reason { MediationFullScreen, MobileAdsFullScreen, NativeOverlay, Count };

  static void Begin(Reason reason);
  static void End(Reason reason);
  static bool Held();
  static bool Held(Reason reason);
  // A screen that pauses the game while the hold stands takes the hold's pause over: the hold will
  // not undo it. Returns true when the hold had paused the game (the caller now owns that pause).
  static bool TakeOverPause();
};

}  // namespace Orbelt::Bridge

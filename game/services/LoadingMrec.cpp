#include "game/services/LoadingMrec.h"

#include "game/services/AdPlayHold.h"
#include "game/services/BridgeController.h"

namespace Orbelt::Bridge {

void LoadingMrec::Show() {
  wanted_ = true;
  if (AdPlayHold::Held()) {
    heldBack_ = true;
    return;
  }
  heldBack_ = false;
  if (BridgeController* facade = BridgeController::instance.get()) facade->ShowMRECs();
}

void LoadingMrec::Update() {
  if (!wanted_) return;
  BridgeController* facade = BridgeController::instance.get();
  if (!facade) return;
  if (AdPlayHold::Held()) {
    // The overlay takes the rectangle off itself as it comes up; either way it is asked again later.
    if (facade->IsMRECsShowing) facade->HideMRECs(false);
    heldBack_ = true;
    return;
  }
  if (heldBack_) {
    heldBack_ = false;
    if (!facade->IsMRECsShowing) facade->ShowMRECs();
  }
}

void LoadingMrec::Hide() {
  wanted_ = heldBack_ = false;
  if (BridgeController* facade = BridgeController::instance.get()) facade->HideMRECs(true);
}

}  // namespace Orbelt::Bridge

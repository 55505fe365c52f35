// The phone's back key as the game's screens take it. The connection dialog is modal and drawn over
// every screen: while it shows, the back key does nothing, so no dialog opens under it where the
// player could not answer it.
#pragma once

namespace BackKey {
// True on the frame the back key (Escape) is let go, unless the connection dialog shows.
bool Pressed();
}  // namespace BackKey

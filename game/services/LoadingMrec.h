// The medium-rectangle ad of a loading screen. An ad never covers another: while a full-screen ad or
// the native overlay is on screen (the hold that stops the game) the rectangle stays off, and it comes
// up once they have closed if the loading screen is still there. A loading routine calls Show() as its
// panel opens, Update() every frame it waits and Hide() before the new scene comes in.
#pragma once

namespace Orbelt::Bridge {

class LoadingMrec {
 public:
  void Show();
  void Update();
  void Hide();

 private:
  bool wanted_ = false;
  bool heldBack_ = false;  // kept off for another ad; asked again when that one closes
};

}  // namespace Orbelt::Bridge

// A pick-up that does something to the game when the player's car takes it.
#pragma once

class IItemIngame {
 public:
  virtual ~IItemIngame() = default;
  virtual void Impact() = 0;
};

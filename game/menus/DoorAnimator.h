// The door animator of a display car as the garage drives it: the bool parameters "opendoor" and
// "closedoor". The engine has no animation kit yet; whatever component plays a car's doors
// implements this, and the garage finds it on the object of a `carsAnimation` entry.
#pragma once
#include <string_view>

namespace engine {
class GameObject;
}

class IDoorAnimator {
 public:
  virtual ~IDoorAnimator() = default;
  virtual void SetBool(std::string_view parameter, bool value) = 0;
};

// The first component of obj that implements it; null for a null object or none.
IDoorAnimator* FindDoorAnimator(engine::GameObject* obj);

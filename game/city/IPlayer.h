// What the creatures of the dinosaur mode know about the player: where the player's vehicle is.
#pragma once

namespace engine {
class Transform;
}

class IPlayer {
 public:
  virtual ~IPlayer() = default;
  virtual engine::Transform& GetTransform() = 0;
};

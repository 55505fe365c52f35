// What the rooms below the city level (traffic, walkers, the HUD's cameras, map and door) need of the
// running city level: its car, its cars, its crowd, its finish and the player's health. The city's level
// controller implements it and installs the look-up, which answers its own running instance (none once
// that controller is gone).
#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

class ICityLevel {
 public:
  virtual ~ICityLevel() = default;
  virtual engine::Transform* PlayerCar() const = 0;
  // Every car the player can drive, in "CarID" order.
  virtual const std::vector<engine::Ref<engine::GameObject>>& Cars() const = 0;
  // A walker joins the crowd that the level switches on and off by distance, and leaves it once hit.
  virtual void AddWalker(engine::GameObject& walker) = 0;
  virtual void RemoveWalker(const engine::GameObject& walker) = 0;
  virtual void DecreaseHealth(float amount) = 0;
  // The running level's finish point, or none.
  virtual const engine::Transform* Finish() const = 0;
};

struct CityLevels {
  inline static ICityLevel* (*running)() = nullptr;
  static ICityLevel* Running() { return running ? running() : nullptr; }
};

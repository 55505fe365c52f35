// What the vehicle hooks need from the off-road and dinosaur controllers. Those controllers
// implement these on their component; the hooks find the one of the running scene and do nothing
// while the scene has none.
#pragma once

namespace engine {
class Image;
}

// The off-road mission controller.
class IMissionVehicleTarget {
 public:
  virtual ~IMissionVehicleTarget() = default;
  // The mission's health bar (fill 0..1); null when the scene has none.
  virtual engine::Image* HealthBar() = 0;
  // Passengers walking to or from the vehicle cannot be run over.
  virtual bool MovePassengers() const = 0;
  virtual void SetDownFall() = 0;
  virtual void SetPassengerKilled() = 0;
  virtual void SetWorkerKilled() = 0;
  virtual void SetCivilianKilled() = 0;
};

// The off-road free-drive controller.
class IOffRoadFreeVehicleTarget {
 public:
  virtual ~IOffRoadFreeVehicleTarget() = default;
  virtual engine::Image* HealthBar() = 0;
  virtual void SetDownFall() = 0;
  virtual void SetWorkerKilled() = 0;
};

// The dinosaur level controller.
class IDinoVehicleTarget {
 public:
  virtual ~IDinoVehicleTarget() = default;
  virtual void DecreaseHealth(float amount) = 0;
};

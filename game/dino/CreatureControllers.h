// The eight species. The four grazers add a footstep sound to the base patrol; the four biters add
// footsteps to patrol and chase, and in the attack play their attack sound and bite at frame 35
// when the car is within their reach.
#pragma once
#include "game/dino/BaseEnemyController.h"

class GrazerEnemyController : public BaseEnemyController {
 public:
  void Patroll() override;
};

class BrachiosaurusEnemyController : public GrazerEnemyController {};
class OuranosaurusEnemyController : public GrazerEnemyController {};
class ParasaurolophusEnemyController : public GrazerEnemyController {};
class StyracosaurusEnemyController : public GrazerEnemyController {};

class BiterEnemyController : public BaseEnemyController {
 public:
  static constexpr int kBiteFrame = 35;
  float damage = 0.1f;  // a fraction of full health

  template <typename T>
  static void Reflect(engine::TypeBuilder<T>& t) {
    BaseEnemyController::Reflect(t);
    t.Field("damage", &BiterEnemyController::damage);
  }

  void Patroll() override;
  void Chasing() override;
  void Attack() override;

 protected:
  virtual float BiteReach() const = 0;  // the bite lands below this distance; infinite: always
  virtual float Impulse() const = 0;
  virtual int AttackSounds() const { return 1; }
};

class CarnotaurusEnemyController : public BiterEnemyController {
 protected:
  float BiteReach() const override { return 4; }
  float Impulse() const override { return 25000; }
};

class TroodonEnemyController : public BiterEnemyController {
 protected:
  float BiteReach() const override { return 5; }
  float Impulse() const override { return 10000; }
  int AttackSounds() const override { return 2; }
};

class VelociraptorEnemyController : public BiterEnemyController {
 protected:
  float BiteReach() const override { return 5; }
  float Impulse() const override { return 10000; }
};

class BaryonyxEnemyController : public BiterEnemyController {
 protected:
  float BiteReach() const override;
  float Impulse() const override { return 20000; }
};


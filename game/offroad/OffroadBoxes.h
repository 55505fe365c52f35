// The panels around an off-road drive: the mission's pause box, its complete box (star reveal and
// the payout on leaving), the fail box's buttons (mission and free drive), and the respawn point
// that follows the checkpoints the vehicle passes.
#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
template <typename T>
class TypeBuilder;
}  // namespace engine

class PauseScript : public engine::Component {
 public:
  engine::Ref<engine::GameObject> box, Steer, arrowButton, PausedText, pauseBoxnew, Soundon_off, controlObjs,
      pauseInGameAds;

  static void Reflect(engine::TypeBuilder<PauseScript>& t);
  void Start() override;
  void Pause();
  void Continue();
  void SoundControl();
  void ArrowSelection();
  void SteeringSelection();
  void Retry();
  void Home();
  void Level();

 private:
  void ResetTweeners();
};

class completeScript : public engine::Component {
 public:
  engine::Ref<engine::Image> Star1, Star2, Star3;
  // Through this object's audio source: one chime a star won, then the coins of the result.
  engine::AudioClipPtr starSound, coinSound;

  static void Reflect(engine::TypeBuilder<completeScript>& t);
  void StartStarShow() { StartCoroutine(StarShow()); }
  engine::Routine StarShow();
  void Home();
  void next();
  void Level();
  // What leaving the box pays: the result, doubled after the double reward.
  int Payout() const;

 private:
  void PayOnce();
  bool paid_ = false;
};

class FailScript : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<FailScript>& t);
  void Retry();
  void Home();
  void Level();

 private:
  void PayFreeDrive();
};

class fallDown : public engine::Component {
 public:
  bool DebugOn = false;
  engine::Vec3 CollidePosition;

  static void Reflect(engine::TypeBuilder<fallDown>& t);
  void OnTriggerEnter(engine::Collider& other) override;
  void UpdatePosition(engine::GameObject& checkpoint);
};

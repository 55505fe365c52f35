// The widget kit's tweeners: a position or a rotation driven from `from` to `to` while the
// component is enabled, on real time unless told otherwise (so a panel slides in while the game is
// paused). Enabling plays on from where it stands; PlayForward enables; ResetToBeginning puts the
// value back at `from` and stops.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

template <typename T>
class TypeBuilder;

class UiTweener : public Component {
 public:
  float duration = 1;
  bool ignoreTimeScale = true;

  void Update() override;
  void PlayForward();
  void ResetToBeginning();
  float factor() const { return factor_; }
  bool finished() const { return factor_ >= 1; }

 protected:
  template <typename T>
  static void ReflectTweener(TypeBuilder<T>& t);
  virtual void Apply(float factor) = 0;

 private:
  float factor_ = 0;
};

// On a UI object x and y drive its anchored position; elsewhere the local position.
class TweenPosition : public UiTweener {
 public:
  Vec3 from, to;
  static void Reflect(TypeBuilder<TweenPosition>& t);

 protected:
  void Apply(float factor) override;
};

// Local Euler angles, degrees.
class TweenRotation : public UiTweener {
 public:
  Vec3 from, to;
  static void Reflect(TypeBuilder<TweenRotation>& t);

 protected:
  void Apply(float factor) override;
};

}  // namespace engine

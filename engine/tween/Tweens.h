// Making tweens: delayed calls, value tweens through getter and setter, and the transform tweens
// (moves, relative moves, scale, punch, rotation, paths). Tweens live in the current engine and
// are advanced once a frame after the routines, on game time unless SetUpdate(true).
// Fading an image or a sound is To(get, set, ...) on its alpha or volume.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;
class Transform;

enum class RotateMode {
  Fast,           // the shortest way to the end rotation
  FastBeyond360,  // angle by angle, so 0 -> 720 turns twice
};

class Tweens {
 public:
  // Calls fn after delay seconds, real time by default (a menu's delayed call still fires while the
  // game is paused at time scale 0); pass false to count game time.
  static TweenRef DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = true);

  static TweenRef To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
  static TweenRef To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration);
  static TweenRef To(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration);

  // Transform tweens take the transform as their target: they die with it.
  static TweenRef Move(Transform& t, Vec3 to, float duration);
  static TweenRef LocalMove(Transform& t, Vec3 to, float duration);
  // Relative to the position when the tween starts; Incremental loops keep going.
  static TweenRef MoveBy(Transform& t, Vec3 by, float duration);
  static TweenRef LocalMoveBy(Transform& t, Vec3 by, float duration);
  static TweenRef ScaleTo(Transform& t, Vec3 to, float duration);
  static TweenRef ScaleTo(Transform& t, float to, float duration) { return ScaleTo(t, Vec3{to, to, to}, duration); }
  // Swings the local scale towards start + punch and back, `vibrato` swings in all, each swing back
  // past the start scaled by `elasticity` (0..1), and ends exactly at the start scale.
  static TweenRef PunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
  // World rotation to these Euler angles (degrees).
  static TweenRef Rotate(Transform& t, Vec3 toEuler, float duration, RotateMode mode = RotateMode::Fast);
  static TweenRef LocalRotate(Transform& t, Vec3 toEuler, float duration, RotateMode mode = RotateMode::Fast);
  // Moves from the current world position through the points in order at an even speed; with
  // orientToPath the transform faces where it is going.
  static TweenRef Path(Transform& t, std::vector<Vec3> points, float duration, bool orientToPath = false);

  // Kills the tweens whose target is obj; returns how many.
  static int KillTweensOf(Object* obj, bool complete = false);
  static int KillAll(bool complete = false);
  static bool IsTweening(Object* obj);
  // Live tweens of the current engine (delayed calls included).
  static int ActiveCount();

  // Registers a tween made elsewhere with the current engine.
  static TweenRef Add(std::shared_ptr<Tween> tween);
};

// Free-function spellings of the most used ones.
inline TweenRef DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = true) {
  return Tweens::DelayedCall(delay, std::move(fn), ignoreTimeScale);
}
inline int KillTweensOf(Object* obj, bool complete = false) { return Tweens::KillTweensOf(obj, complete); }

}  // namespace engine

// Walking an object along a list of points or along a named path of the scene in a given time,
// facing where it goes, with a completion message sent by handler name to an object (silent where
// nothing answers). A new walk of the same object replaces the one it is on.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {

class GameObject;
class Transform;
template <typename T>
class TypeBuilder;

// A path the scene names: its points are the positions of `nodes` in order, or, when that list is
// empty, of the object's children.
class TweenPath : public Component {
 public:
  std::string pathName;
  std::vector<Ref<Transform>> nodes;

  static void Reflect(TypeBuilder<TweenPath>& t);

  std::vector<Vec3> Points() const;
  // The first active path of that name in the loaded scenes, or null.
  static TweenPath* Find(std::string_view name);
};

struct PathMoveOptions {
  PathMoveOptions(float seconds_ = 1, GameObject* target = nullptr, std::string message = {})
      : seconds(seconds_), messageTarget(target), onComplete(std::move(message)) {}
  float seconds = 1;
  bool orientToPath = true;
  Ease ease = Ease::Linear;
  float delay = 0;
  // Receives `onComplete` by SendMessage when the walk ends; may be empty.
  GameObject* messageTarget = nullptr;
  std::string onComplete;
};

TweenRef MoveAlongPath(Transform& t, std::vector<Vec3> points, const PathMoveOptions& options);
// A name no path carries logs one error and moves nothing.
TweenRef MoveAlongNamedPath(Transform& t, std::string_view pathName, const PathMoveOptions& options);

void RegisterTweenComponents();

}  // namespace engine

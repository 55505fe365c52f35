/*
 * Turns a scene path or a plain list of points into a path tween, and remembers the latest walk of
 * each transform so that the next one can replace it. A named walk looks its path up, reads the
 * node positions once and then goes through the same route as a walk with given points. Moving a
 * node afterwards does not bend a walk already made.
 */
#include "engine/tween/PathMove.h"

#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace engine {

namespace {

// The walk each object is on; an entry whose tween is over is simply replaced.
std::unordered_map<const Transform*, TweenRef>& Walks() {
  static std::unordered_map<const Transform*, TweenRef> walks;
  return walks;
}
// The comma expression makes the registration run as this constant is initialised. The map is a
// function-local static, so it is built on first use whatever the initialisation order.
const bool kResetWalks = (RunStatics::Register([] { Walks().clear(); }), true);

}  // namespace

void TweenPath::Reflect(TypeBuilder<TweenPath>& t) {
  t.Field("pathName", &TweenPath::pathName).Field("nodes", &TweenPath::nodes);
}

std::vector<Vec3> TweenPath::Points() const {
  std::vector<Vec3> points;
  if (!nodes.empty()) {
    for (const auto& n : nodes)
      if (n) points.push_back(n->position());
    // A list whose entries are all null gives no points; it does not fall back to the children.
    return points;
  }
  for (int i = 0; i < transform().childCount(); ++i) points.push_back(transform().GetChild(i)->position());
  return points;
}

TweenPath* TweenPath::Find(std::string_view name) {
  for (TweenPath* p : FindObjectsOfType<TweenPath>())
    if (p->pathName == name) return p;
  return nullptr;
}

TweenRef MoveAlongPath(Transform& t, std::vector<Vec3> points, const PathMoveOptions& options) {
  auto& walks = Walks();
  auto it = walks.find(&t);
  if (it != walks.end()) {
    // The key is a bare address that a new transform may reuse, and a handle can be retargeted, so
    // the target is checked before killing. The kill does not complete, so the replaced walk sends
    // no message.
    if (it->second.IsActive() && it->second.get()->target() == &t) it->second.Kill();
    walks.erase(it);
  }
  TweenRef tween = Tweens::Path(t, std::move(points), options.seconds, options.orientToPath).SetEase(options.ease);
  if (options.delay > 0) tween.SetDelay(options.delay);
  if (options.messageTarget && !options.onComplete.empty()) {
    // The closure keeps a Ref and its own copy of the name, because the options may be gone and
    // the receiver destroyed by the time the walk ends.
    Ref<GameObject> receiver(options.messageTarget);
    std::string message = options.onComplete;
    tween.OnComplete([receiver, message] {
      if (GameObject* r = receiver.get()) r->SendMessage(message);
    });
  }
  walks[&t] = tween;
  return tween;
}

TweenRef MoveAlongNamedPath(Transform& t, std::string_view pathName, const PathMoveOptions& options) {
  TweenPath* path = TweenPath::Find(pathName);
  if (!path) {
    Log::Error("No path named '{}' for '{}' to walk", pathName, t.gameObject().name);
    return {};
  }
  return MoveAlongPath(t, path->Points(), options);
}

void RegisterTweenComponents() { RegisterComponent<TweenPath>("TweenPath"); }

}  // namespace engine

// The minimap: a map camera looking down on the world, and the UI rectangle that holds the item
// icons. It maps world points to icon positions in that rectangle (centred, in its own units).
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace engine {

class Camera;
class GameObject;
class RectTransform;
class Transform;

class MiniMapController : public Component {
 public:
  // Its frame comes before the items' so they place their icons on this frame's map.
  static constexpr int kExecutionOrder = -50;

  Ref<Transform> m_Target;            // what the map follows
  std::vector<Ref<GameObject>> AllCars;  // candidates for the default target
  Ref<Camera> mapCamera;
  Ref<RectTransform> iconRoot;        // the icons' parent, the map's visible area
  float iconMultiplier = 1;           // scales every icon's size
  bool compassMode = false;           // icons pinned on a circle of compassSize around the target
  float compassSize = 100;
  bool iconsUpright = false;          // true: icons never turn with the map
  bool followTarget = true;           // the map camera stays over m_Target (north stays up)

  static void Reflect(TypeBuilder<MiniMapController>& t);

  // Where a world point sits on the map: its viewport position in mapCamera, scaled to iconRoot's
  // size and centred on it. (0, 0) without a camera or a root.
  Vec2 WorldToIcon(Vec3 world) const;
  // Half of iconRoot's size; (0, 0) without a root. Worked out once a frame (again when the screen
  // size changes): every icon is placed from it.
  Vec2 halfSize() const;
  // The map's heading in degrees (the map camera's yaw, else this object's).
  float yaw() const;

  // When m_Target is unset at creation it becomes the transform of AllCars[index], index from this
  // source (set by the game, per engine); without a source, or with an index out of range, it stays
  // unset.
  static void SetDefaultTargetIndexSource(std::function<int()> source);

  void Awake() override;
  // Moves the map camera over the target before the items place their icons.
  void Update() override;
  void OnEnable() override;

  // Counts the times any map came on: an item that found no map that is on looks again when it moves.
  static uint64_t EnabledCount();

 private:
  // Not copied: a copy has its own icon root.
  struct Cache {
    uint64_t frame = ~0ull;
    int screenW = 0, screenH = 0;
    const RectTransform* root = nullptr;
    Vec2 half;
    Quat yawOf{2, 2, 2, 2};  // the rotation `yaw` was worked out for
    float yaw = 0;
    Cache() = default;
    Cache(const Cache&) {}
    Cache& operator=(const Cache&) { return *this; }
  };
  mutable Cache cache_;
};

}  // namespace engine

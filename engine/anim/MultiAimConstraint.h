// Turns a part (a head, a turret) toward a weighted average of source points, blended with the
// pose it holds on its own by `weight` (0 leaves it alone, 1 aims it fully). Runs after the frame
// callbacks, so whatever moved the sources this frame is seen.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine {

struct AimSource {
  Ref<Transform> transform;
  float weight = 1;
};

class MultiAimConstraint : public Component {
 public:
  Ref<Transform> constrainedObject;  // the part that turns; none means this object
  std::vector<AimSource> sources;
  float weight = 1;  // clamped to 0..1 when used
  float maxAngle = 90;  // degrees the part may turn away from its own pose

  static void Reflect(TypeBuilder<MultiAimConstraint>& t);

  void SetSources(std::vector<AimSource> list) { sources = std::move(list); }
  // The world point aimed at; false when no live source has weight.
  bool AimPoint(Vec3& point) const;

  void Awake() override;
  void LateUpdate() override;

 private:
  Transform& Part() const;
  Quat rest_;
  bool hasRest_ = false;
  Quat applied_;
};

template <>
struct FieldCodec<AimSource> {
  static bool Read(const nlohmann::json& j, AimSource& v, FieldContext& ctx);
  static void Remap(AimSource& v, const Remapper& r) { FieldCodec<Ref<Transform>>::Remap(v.transform, r); }
};

}  // namespace engine

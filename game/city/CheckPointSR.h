// One checkpoint of a group: passing it in order hides it, ticks its HUD indicator and reveals
// the next one. Every later checkpoint may bring the "checkpoint" interstitial, after which the
// pause menu opens.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Collider;
template <typename T>
class TypeBuilder;
}  // namespace engine

class CheckPointManger;

class CheckPointSR : public engine::Component {
 public:
  int checkpointNo = 0;
  bool ischecked = false;
  engine::Ref<CheckPointManger> checkptmanager;
  engine::Ref<engine::Collider> boxCollider;

  static void Reflect(engine::TypeBuilder<CheckPointSR>& t);

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  // Renderers (its own and its marker's) and minimap item on: the player is to drive here next.
  void Reveal();

 private:
  void PassFirst();
  void PassStep();
  void SetRenderersShown(bool shown);
  void SetMinimapItemEnabled(bool enabled);
};

// The player's car: the vehicle kit's controller with the game's rules on top — sound and control
// settings, the speed and distance readouts of each mode, collision damage by mode, and the
// reactions to the game's trigger tags (water, gifts, people, falls).
#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/vehicle/CarController.h"
#include "game/city/IPlayer.h"

namespace engine {
class AudioSource;
class GameObject;
class VehicleCamera;
class VehicleTouchControls;
}  // namespace engine

// Who pays for a collision: the city career's damage entry (with its own gates), one of the health
// bars, or the dinosaur controller.
enum class DamageTarget { None, City, CityBar, MissionBar, OffRoadFreeBar, Dino };

struct CollisionDamage {
  DamageTarget target = DamageTarget::None;
  float amount = 0;
};

class VehicleController : public engine::CarController, public IPlayer {
 public:
  // Set by the finish; never cleared within a scene load.
  bool isEngineStop = false;
  // Kilometres driven in the odometer modes, metres to the target in the city career.
  float distanceTravelled = 0;
  engine::Vec3 lastPosition;
  engine::Ref<engine::AudioSource> myaudio;
  // The off-road HUD's speed readout.
  float mySpeed = 0;
  engine::Ref<engine::VehicleTouchControls> mobileButtonScript;
  engine::Ref<engine::GameObject> GiftCoinobject;
  // Pick-up sounds, played once through the vehicle's audio source while vehicle sounds are on
  // ("VSound" not 1): a gift and its coins, a splash into water. Unset, the clips named "gift",
  // "coin" and "water" are used.
  engine::AudioClipPtr giftSound, coinSound, waterSound;

  static void Reflect(engine::TypeBuilder<VehicleController>& t);

  // Applies "VSound" to the scene's audio sources and "controll" to the touch controls.
  void SoundSettingMenu();
  // "controll" 1 selects the arrow buttons, 2 the steering wheel; other values change nothing.
  void ApplyControlScheme();
  void PlaySoundCarCrash();
  engine::Transform& GetTransform() override;

  // What hitting an object with that tag costs in a mode ("CityMode", "MODE"); random amounts are
  // drawn here. Whether the target exists in the scene is checked when the damage is applied.
  static CollisionDamage DamageFor(int cityMode, std::string_view subMode, std::string_view tag, float speedKmh);

  // The follow camera cycles three views in the city, two in the off-road and dinosaur modes.
  static void ApplyCameraRules(engine::VehicleCamera& camera);
  // The minimap follows the chosen city car ("CarID") unless the scene sets its target.
  static void InstallMiniMapDefaultTarget();

 protected:
  void OnVehicleCreated() override;
  void OnVehicleStart() override;
  void OnEngineStep() override;
  void OnContactBegin(engine::Collision& collision) override;
  void OnTriggerEntered(engine::Collider& other) override;
  bool IsEngineStopped() const override { return isEngineStop; }

 private:
  void UpdateDistance();
  void ApplyDamage(const CollisionDamage& damage);
  void PayGift(engine::GameObject& gift, int coins, bool hideMinimapIcon);
  void PlayHitSound();
  void PlayPickup(engine::AudioClipPtr& clip, const char* name);

  // A gift reached by several of the car's colliders in one step pays once.
  std::vector<engine::Ref<engine::GameObject>> paidGifts_;
};

#include "game/city/VehicleController.h"

#include <algorithm>
#include <string>

#include "engine/core/Math.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneFile.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/vehicle/MiniMapController.h"
#include "engine/vehicle/MiniMapItem.h"
#include "engine/vehicle/VehicleCamera.h"
#include "engine/vehicle/VehicleTouchControls.h"
#include "engine/vehicle/VehicleTypes.h"
#include "game/city/LevelManager.h"
#include "game/city/VehicleControllerTargets.h"
#include "game/shared/PlayBackGroundMusic.h"

namespace {

int CityMode() { return engine::Prefs::GetInt("CityMode"); }
bool IsMissionMode() { return CityMode() == 5 && engine::Prefs::GetString("MODE") == "Challange"; }
bool IsOffRoadFreeMode() { return CityMode() == 5 && engine::Prefs::GetString("MODE") == "Free"; }

void DrainFill(engine::Image* bar, float amount) {
  if (bar) bar->fillAmount = engine::Clamp01(bar->fillAmount - amount);
}

// Sources the vehicle sound switch never touches: the menus' background music and anything else kept
// across loads, which "GMusic" and their own scenes switch.
bool IsMusicPlayer(const engine::AudioSource& source) {
  const engine::GameObject& o = source.gameObject();
  if (o.scene() && o.scene()->keptAcrossLoads) return true;
  PlayBackGroundMusic* music = PlayBackGroundMusic::playBackGroundMusic();
  return music && music->_audioSource.get() == &source;
}

}  // namespace

void VehicleController::Reflect(engine::TypeBuilder<VehicleController>& t) {
  engine::RegisterVehicleComponents();
  t.Inherit<engine::CarController>()
      .Field("mobileButtonScript", &VehicleController::mobileButtonScript)
      .Field("giftSound", &VehicleController::giftSound)
      .Field("coinSound", &VehicleController::coinSound)
      .Field("waterSound", &VehicleController::waterSound)
      .Handler("SoundSettingMenu", &VehicleController::SoundSettingMenu)
      .Handler("PlaySoundCarCrash", &VehicleController::PlaySoundCarCrash);
}

engine::Transform& VehicleController::GetTransform() { return transform(); }

void VehicleController::OnVehicleCreated() {
  // Also installed at registration; here for runs whose registration came before the engine.
  InstallMiniMapDefaultTarget();
  SoundSettingMenu();
}

void VehicleController::SoundSettingMenu() {
  int vsound = engine::Prefs::GetInt("VSound");
  if (vsound == 0 || vsound == 1) {
    for (engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>()) {
      if (IsMusicPlayer(*source)) continue;
      // The song the player picks in the music panel plays whatever the sound switch says.
      const std::string& name = source->gameObject().name;
      if (name == "MusicSelection") continue;
      if (vsound == 1) {
        source->Stop();
        source->SetEnabled(false);
        continue;
      }
      // The scene's music has its own switch.
      if (name == "Music") continue;
      source->SetEnabled(true);
      source->Play();
    }
  }
  ApplyControlScheme();
}

void VehicleController::ApplyControlScheme() {
  if (!mobileButtonScript) return;
  int scheme = engine::Prefs::GetInt("controll");
  if (scheme == 1) {
    mobileButtonScript->ChangeController(static_cast<int>(engine::TouchScheme::Arrows));
    engine::Log::Info("controll Buttons...");
  } else if (scheme == 2) {
    mobileButtonScript->ChangeController(static_cast<int>(engine::TouchScheme::SteeringWheel));
    engine::Log::Info("controll Steering...");
  }
}

void VehicleController::OnVehicleStart() {
  mobileButtonScript = engine::FindObjectOfType<engine::VehicleTouchControls>();
  // The creation's settings pass ran before the controls were known.
  ApplyControlScheme();
  engine::Scene* scene = engine::SceneManager::GetActiveScene();
  if (scene && (scene->name == "Play2" || scene->name == "freemode")) {
    GiftCoinobject = engine::GameObject::Find("GiftCoin");
    if (GiftCoinobject)
      GiftCoinobject->SetActive(false);
    else
      engine::Log::Error("VehicleController on '{}': the scene has no shown object named GiftCoin",
                         gameObject().name);
  }
  if (CityMode() == 5) {
    myaudio = GetComponent<engine::AudioSource>();
    if (myaudio) myaudio->Pause();
  }
  for (engine::VehicleCamera* camera : engine::FindObjectsOfType<engine::VehicleCamera>()) ApplyCameraRules(*camera);
}

void VehicleController::OnEngineStep() {
  engine::Rigidbody* body = rigid();
  float velocity = body ? body->velocity().Magnitude() : 0.0f;
  speed = velocity * 3.6f;
  mySpeed = velocity * 3.7f;
  UpdateDistance();
}

void VehicleController::UpdateDistance() {
  int mode = CityMode();
  bool odometer = IsMissionMode() || engine::Prefs::GetString("MODE") == "Free" || mode == 4;
  engine::Vec3 position = transform().position();
  if (odometer) {
    float step = engine::Vec3::Distance(lastPosition, position) / 1000.0f;
    // The reverse permission is withdrawn by any brake touch at speed and comes back only near a
    // stop, so it cannot tell forward driving from reversing: the car's own motion does. Near a stop
    // in forward gear nothing is counted (the first step, from the origin, among them).
    const float forward = forwardSpeed();
    if (forward > 1.0f)
      distanceTravelled += step;
    else if (forward < -1.0f || isReversing())
      distanceTravelled = std::max(0.0f, distanceTravelled - step);
    lastPosition = position;
    return;
  }
  LevelManager* level = LevelManager::StaticInstance;
  if (mode >= 1 && mode <= 3 && level) distanceTravelled = engine::Vec3::Distance(position, level->targetPosition);
}

CollisionDamage VehicleController::DamageFor(int cityMode, std::string_view subMode, std::string_view tag,
                                             float speedKmh) {
  bool cityHarmless = tag == "Road" || tag == "Grass";
  bool offRoadHarmless = tag == "Road" || tag == "ROck1C";
  switch (cityMode) {
    case 1:
    case 2:
    case 3:
      if (!cityHarmless) return {DamageTarget::City, engine::Random::Range(0.3f, 0.5f)};
      break;
    case 4:
      return {DamageTarget::CityBar, 0.05f};
    case 5:
      if (offRoadHarmless) break;
      if (subMode == "Challange") return {DamageTarget::MissionBar, 0.1f};
      if (subMode == "Free") return {DamageTarget::OffRoadFreeBar, 0.05f};
      break;
    case 6:
    case 7:
      if (!cityHarmless && speedKmh > 40) return {DamageTarget::Dino, engine::Random::Range(0.3f, 0.5f)};
      break;
    default:
      break;
  }
  return {};
}

void VehicleController::OnContactBegin(engine::Collision& collision) {
  std::string_view tag = collision.gameObject ? std::string_view(collision.gameObject->tag) : std::string_view();
  ApplyDamage(DamageFor(CityMode(), engine::Prefs::GetString("MODE"), tag, speed));
}

void VehicleController::ApplyDamage(const CollisionDamage& damage) {
  switch (damage.target) {
    case DamageTarget::City:
      if (LevelManager* level = LevelManager::StaticInstance) level->DecreaseHealth(damage.amount);
      break;
    case DamageTarget::CityBar:
      if (LevelManager* level = LevelManager::StaticInstance) DrainFill(level->HeathBar.get(), damage.amount);
      break;
    case DamageTarget::MissionBar:
      if (auto* mission = engine::FindObjectOfType<IMissionVehicleTarget>()) DrainFill(mission->HealthBar(), damage.amount);
      break;
    case DamageTarget::OffRoadFreeBar:
      if (auto* free = engine::FindObjectOfType<IOffRoadFreeVehicleTarget>()) DrainFill(free->HealthBar(), damage.amount);
      break;
    case DamageTarget::Dino:
      if (auto* dino = engine::FindObjectOfType<IDinoVehicleTarget>()) dino->DecreaseHealth(damage.amount);
      break;
    case DamageTarget::None:
      break;
  }
}

void VehicleController::OnTriggerEntered(engine::Collider& other) {
  engine::GameObject& object = other.gameObject();
  const std::string& tag = object.tag;
  LevelManager* level = LevelManager::StaticInstance;
  if (tag == "Water") PlayPickup(waterSound, "water");
  if (tag == "Water" && level) {
    level->canCountTime = false;
    if (level->levelFailFade) level->levelFailFade->SetActive(true);
  }
  int mode = CityMode();
  if (IsMissionMode()) {
    if (auto* mission = engine::FindObjectOfType<IMissionVehicleTarget>()) {
      if (tag == "DownStage") {
        mission->SetDownFall();
      } else if (tag == "Passenger" && !mission->MovePassengers()) {
        mission->SetPassengerKilled();
        PlayHitSound();
      } else if (tag == "Worker") {
        mission->SetWorkerKilled();
        PlayHitSound();
      } else if (tag == "civilian") {
        mission->SetCivilianKilled();
        PlayHitSound();
      }
    }
  }
  if (IsOffRoadFreeMode()) {
    if (auto* free = engine::FindObjectOfType<IOffRoadFreeVehicleTarget>()) {
      if (tag == "DownStage") {
        free->SetDownFall();
      } else if (tag == "Worker") {
        free->SetWorkerKilled();
        PlayHitSound();
      } else if (tag == "Gift") {
        PayGift(object, 100, false);
      }
    }
  }
  if (mode == 4 && tag == "Gift") PayGift(object, 150, true);
}

void VehicleController::PayGift(engine::GameObject& gift, int coins, bool hideMinimapIcon) {
  std::erase_if(paidGifts_, [](const engine::Ref<engine::GameObject>& g) { return !g; });
  for (const auto& paid : paidGifts_)
    if (paid.get() == &gift) return;
  paidGifts_.emplace_back(&gift);
  PlayPickup(giftSound, "gift");
  PlayPickup(coinSound, "coin");
  engine::Prefs::SetInt("Tcoins", engine::SaturatingAdd(engine::Prefs::GetInt("Tcoins"), coins));
  if (GiftCoinobject) GiftCoinobject->SetActive(true);
  if (hideMinimapIcon)
    if (auto* item = gift.GetComponentInChildren<engine::MiniMapItem>(true)) item->HideItem();
  engine::Destroy(&gift);
}

void VehicleController::PlayPickup(engine::AudioClipPtr& clip, const char* name) {
  if (engine::Prefs::GetInt("VSound") == 1) return;
  auto* source = GetComponent<engine::AudioSource>();
  if (!source || !source->isActiveAndEnabled()) return;
  if (!clip) clip = engine::AudioClip::Load(name);
  source->PlayOneShot(clip);
}

void VehicleController::PlayHitSound() {
  if (myaudio) myaudio->Play();
}

void VehicleController::PlaySoundCarCrash() { PlayCrashSound(); }

void VehicleController::ApplyCameraRules(engine::VehicleCamera& camera) {
  camera.switchResetCount = CityMode() <= 4 ? 3 : 2;
}

void VehicleController::InstallMiniMapDefaultTarget() {
  engine::MiniMapController::SetDefaultTargetIndexSource([] { return engine::Prefs::GetInt("CarID"); });
}

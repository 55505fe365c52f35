/*
 * Formats clock, mission and distance values for display, and wraps sound, rigid body and animator
 * calls so that a null object or a missing component is skipped. MinutesText and SecondsText both
 * end in TwoDigits, which clamps and pads. SetAnimTrigger also appends to one shared record list,
 * which a callback registered with RunStatics empties.
 */
#include "game/offroad/OffroadCommon.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/Prefs.h"
#include "engine/core/Statics.h"
#include "engine/physics/Rigidbody.h"

namespace offroad {

namespace {
// The comma expression runs the registration during static initialisation; the constant's own
// value carries nothing.
const bool kResetRecords = (engine::RunStatics::Register([] { RecordedAnimTriggers().clear(); }), true);
}

std::string TwoDigits(float value) {
  double whole = std::floor(std::max(0.0f, value));
  return fmt::format("{:02d}", static_cast<long long>(whole));
}

std::string MinutesText(float seconds) { return TwoDigits(std::floor(seconds / 60.0f)); }
// 119.6 leaves a remainder of 59.6, which is cut to "59", not rounded up.
std::string SecondsText(float seconds) { return TwoDigits(std::fmod(std::max(0.0f, seconds), 60.0f)); }

std::string LevelNumberText(int levelno) { return levelno < 10 && levelno >= 0 ? fmt::format("0{}", levelno) : fmt::format("{}", levelno); }

std::string DistanceText(float km) {
  double scaled = static_cast<double>(km) * 100.0;
  // 2.5 becomes 250 here and prints as "2.5km": trailing zeros are not added.
  double rounded = std::nearbyint(scaled);  // the default rounding mode: ties to even
  return fmt::format("{}km", rounded / 100.0);
}

void PlayClip(engine::GameObject* on, const engine::AudioClipPtr& clip) {
  if (!on || !clip || engine::Prefs::GetInt("VSound") == 1) return;
  auto* source = on->GetComponent<engine::AudioSource>();
  if (source && source->isActiveAndEnabled()) source->PlayOneShot(clip);
}

void FreezeVehicle(engine::GameObject* vehicle, bool frozen) {
  if (!vehicle) return;
  if (auto* body = vehicle->GetComponent<engine::Rigidbody>()) body->isKinematic = frozen;
}

std::vector<AnimRecord>& RecordedAnimTriggers() {
  static std::vector<AnimRecord> records;
  return records;
}

void SetAnimTrigger(engine::GameObject* obj, std::string_view trigger) {
  if (!obj) return;
  // Recorded before the animator is looked up, so an object without one leaves an entry too.
  RecordedAnimTriggers().push_back({obj->name, std::string(trigger)});
  if (auto* animator = obj->GetComponentInChildren<engine::Animator>()) animator->SetTrigger(std::string(trigger));
}

}  // namespace offroad

// Small helpers the off-road scenes share: switching optional scene objects, the clock fields,
// freezing the vehicle, the loading label and the animator triggers of people and vehicles.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace offroad {

using ObjRef = engine::Ref<engine::GameObject>;

inline void Show(const ObjRef& o, bool visible) {
  if (o) o->SetActive(visible);
}
inline bool IsShown(const ObjRef& o) { return o && o->activeInHierarchy(); }

// A clock field: the whole part of a non-negative value, at least two digits ("07", "59", "125").
std::string TwoDigits(float value);
// Minutes and seconds of t as the HUD shows them: floor(t / 60) and floor(t mod 60), so the seconds
// never read "60".
std::string MinutesText(float seconds);
std::string SecondsText(float seconds);
// The mission number as the loading panel shows it: "07", "12".
std::string LevelNumberText(int levelno);

// Kilometres with two decimals, ties to even, followed by "km".
std::string DistanceText(float km);

// Plays the clip once through the audio source on the object. Silent without a clip or a source,
// while that source is switched off (vehicle sounds off, "VSound" 1, switch every source off) or
// while "VSound" is 1; the listener's volume ("SOUND") applies as to every source.
void PlayClip(engine::GameObject* on, const engine::AudioClipPtr& clip);

// A kinematic body stands still and is moved only by code.
void FreezeVehicle(engine::GameObject* vehicle, bool frozen);

// Sets a trigger on the object's animator (none: nothing is animated) and records it, so tests can
// read what a person or a vehicle was told to do.
void SetAnimTrigger(engine::GameObject* obj, std::string_view trigger);
struct AnimRecord {
  std::string object, trigger;
};
std::vector<AnimRecord>& RecordedAnimTriggers();

}  // namespace offroad

#include "game/shared/ChosenVehiclePicture.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

int ChosenVehiclePicture::Choice(bool stored, int value) const {
  if (!stored || (zeroIsUnset && value == 0)) return first;
  return std::clamp(value, first, std::max(first, last));
}

std::string ChosenVehiclePicture::SpriteFor(int choice) const {
  std::string name = pattern;
  const auto at = name.find("{N}");
  if (at != std::string::npos) name.replace(at, 3, std::to_string(choice));
  return name;
}

void ChosenVehiclePicture::Refresh() {
  engine::Image* img = image ? image.get() : GetComponent<engine::Image>();
  if (!img || key.empty() || pattern.empty()) {
    if (!badReported_)
      engine::Log::Error("{}: the vehicle picture needs an image, a key and a pattern", gameObject().Path());
    badReported_ = true;
    return;
  }
  const bool stored = engine::Prefs::HasKey(key);
  const int value = stored ? engine::Prefs::GetInt(key) : first;
  const int choice = Choice(stored, value);
  const std::string sprite = SpriteFor(choice);
  if (stored && choice != value && !(zeroIsUnset && value == 0) && !badReported_) {
    engine::Log::Error("{}: the vehicle choice \"{}\" {} has no picture in {}..{}; showing {}", gameObject().Path(),
                       key, value, first, last, sprite);
    badReported_ = true;
  }
  if (img->sprite != sprite) img->SetSprite(sprite);
}

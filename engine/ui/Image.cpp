/*
 * Brings the image's settings into range on Awake: fillAmount is clamped without a word, while an
 * enum value outside its list is logged and replaced.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void Image::Awake() {
  fillAmount = Clamp01(fillAmount);
  // Compared as an int, since an enum field can hold a number that has no enumerator.
  int t = static_cast<int>(type);
  if (t < 0 || t > static_cast<int>(ImageType::Filled)) {
    Log::Error("Image '{}': imageType {} is not 0 to 3; taken as simple", gameObject().Path(), t);
    type = ImageType::Simple;
  }
  int m = static_cast<int>(fillMethod);
  if (m < 0 || m > static_cast<int>(FillMethod::Radial360)) {
    Log::Error("Image '{}': fillMethod {} is not 0 to 4; taken as radial 360", gameObject().Path(), m);
    fillMethod = FillMethod::Radial360;
  }
}

}  // namespace engine

// A sprite (or a plain colour when there is none) filling its rectangle; panels and backgrounds are
// objects with an Image. A filled image shows only fillAmount of itself.
#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
 public:
  std::string sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1;

  // "type" names the component itself in scene files, so the image type is set as "imageType".
  static void Reflect(TypeBuilder<Image>& t) {
    ReflectGraphic(t);
    t.Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Handler("SetFillAmount", &Image::SetFillAmount);
  }

  void Awake() override;
  void SetFillAmount(float amount) { fillAmount = Clamp01(amount); }
  void SetSprite(std::string name) { sprite = std::move(name); }
};

}  // namespace engine

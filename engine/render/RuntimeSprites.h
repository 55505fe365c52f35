// Pictures made at run time (downloads) that UI images can show by name, beside the sprite files.
#pragma once
#include <memory>
#include <string>

#include "engine/render/RgbaImage.h"

namespace engine {

class RuntimeSprites {
 public:
  // A new name for the picture; images show it through their sprite field.
  static std::string Add(std::shared_ptr<const RgbaImage> picture);
  static std::shared_ptr<const RgbaImage> Find(const std::string& name);
};

}  // namespace engine

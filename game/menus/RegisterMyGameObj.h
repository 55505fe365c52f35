// A UI ad slot: an image (and maybe a button) that shows a slot texture once one arrives and is
// switched off otherwise. Textures and sprites are named by string, as the UI names sprites.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

class RegisterMyGameObj : public engine::Component {
 public:
  std::string defaultTexture;
  std::string unitId;
  std::string mySprite;  // empty: no sprite

  static void Reflect(engine::TypeBuilder<RegisterMyGameObj>& t);

  void ShowFloatAd() {}
  // The slot's texture arrived (or did not: an empty name). Nothing registers it yet.
  void OnTextureLoaded(const std::string& unit, const std::string& texture, int value);
};

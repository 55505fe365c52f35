// A world-space ad slot (a billboard in a scene); AdSlot3dClickSR calls it when tapped. No ad network
// stands behind it, so its operations do nothing. Textures are named by string, as sprites are.
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

class RegisterMy3DGameObj : public engine::Component {
 public:
  std::string defaultTexture;
  std::string unitId;

  static void Reflect(engine::TypeBuilder<RegisterMy3DGameObj>& t);

  // Virtual so that an ad network (or a test) can stand behind the slot.
  virtual void ShowFloatAd() {}
};

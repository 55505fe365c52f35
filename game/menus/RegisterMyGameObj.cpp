/*
 * Switches a UI slot on or off according to the texture name it receives. The Image is required
 * and the Button optional, and both are looked up on the slot's own object at each call.
 */
#include "game/menus/RegisterMyGameObj.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

void RegisterMyGameObj::Reflect(engine::TypeBuilder<RegisterMyGameObj>& t) {
  t.Field("defaultTexture", &RegisterMyGameObj::defaultTexture)
      .Field("unitId", &RegisterMyGameObj::unitId)
      .Field("mySprite", &RegisterMyGameObj::mySprite)
      .Handler("ShowFloatAd", &RegisterMyGameObj::ShowFloatAd);
}

void RegisterMyGameObj::OnTextureLoaded(const std::string& /*unit*/, const std::string& texture, int /*value*/) {
  auto* image = GetComponent<engine::Image>();
  auto* button = GetComponent<engine::Button>();
  if (!image) {
    engine::Log::Error("RegisterMyGameObj on '{}': the object has no Image", gameObject().name);
    return;
  }
  // The default texture counts as nothing arrived, just like an empty name.
  if (!texture.empty() && texture != defaultTexture) {
    // A slot without a sprite is left exactly as it was, neither shown nor switched off.
    if (mySprite.empty()) return;
    // The sprite is the whole texture, centred; with named textures that is the texture itself.
    mySprite = texture;
    image->SetSprite(texture);
    if (button) button->SetInteractable(true);
    image->SetEnabled(true);
    return;
  }
  // The button goes dead together with the picture, so an unseen slot cannot be tapped.
  if (button) button->SetInteractable(false);
  image->SetEnabled(false);
}

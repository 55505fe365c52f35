/*
 * Exposes the slot's two texts and its tap handler to the engine under fixed names.
 */
#include "game/menus/RegisterMy3DGameObj.h"

#include "engine/core/Reflect.h"

void RegisterMy3DGameObj::Reflect(engine::TypeBuilder<RegisterMy3DGameObj>& t) {
  t.Field("defaultTexture", &RegisterMy3DGameObj::defaultTexture)
      .Field("unitId", &RegisterMy3DGameObj::unitId)
      .Handler("ShowFloatAd", &RegisterMy3DGameObj::ShowFloatAd);
}

/*
 * Compares the stored setting with this choice and sets the sprite only when the wanted one
 * differs.
 */
#include "game/menus/ChoiceMark.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"


void ChoiceMark::Refresh() {
  engine::Image* img = image ? image.get() : GetComponent<engine::Image>();
  if (!img || key.empty()) return;
  const std::string& want = engine::Prefs::GetInt(key) == value ? chosen : idle;
  if (img->sprite != want) img->SetSprite(want);
}


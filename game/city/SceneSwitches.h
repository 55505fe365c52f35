// Showing and hiding the scene objects and labels that the city components hold by reference (a
// reference the scene left empty is skipped), and the UI sounds they play.
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/shared/SoundController.h"

namespace driving {

inline void Show(const engine::Ref<engine::GameObject>& obj, bool shown) {
  if (engine::GameObject* o = obj.get()) o->SetActive(shown);
}

inline bool Shown(const engine::Ref<engine::GameObject>& obj) {
  engine::GameObject* o = obj.get();
  return o && o->activeSelf();
}

inline void ShowAll(const std::vector<engine::Ref<engine::GameObject>>& list, bool shown) {
  for (const auto& obj : list) Show(obj, shown);
}

inline void SetText(const engine::Ref<engine::Text>& label, std::string text) {
  if (engine::Text* t = label.get()) t->SetText(std::move(text));
}

inline void ClickSound() {
  if (SoundController* s = SoundController::Static.get()) s->PlayButtonClickSound();
}

inline void BackSound() {
  if (SoundController* s = SoundController::Static.get()) s->playBackSound();
}

}  // namespace driving

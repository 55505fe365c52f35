// The dinosaur level page of the home menu: ten level buttons per mode marked passed, current or
// locked from the furthest level reached, the coin line, and the hand-over to the scene "Dino".
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "game/menus/HomeTargets.h"

namespace engine {
class Text;
}
class MainMenu;

class LevelDinoSelect : public engine::Component, public ILevelDinoPage {
 public:
  std::vector<engine::Ref<engine::GameObject>> DinoFriendlyLevels, DinoHuntingLevels;
  engine::Ref<engine::GameObject> DinoFriendlyLevelsContainer, DinoHuntingLevelsContainer;
  engine::Ref<engine::GameObject> GiftPopup;
  engine::Ref<engine::Text> moneyText;
  int friendlyLevel = 0, huntingLevel = 0;
  engine::Ref<MainMenu> mainmenuSR;

  static void Reflect(engine::TypeBuilder<LevelDinoSelect>& t);

  void DisplayLevelDino(bool enable) override;
  void LoadLevel(int id);
  void Yes();
  void NO();
  // Marks the ten buttons of a mode from its reached level (0..10).
  static void MarkButtons(std::vector<engine::Ref<engine::GameObject>>& buttons, int reached);

  void Awake() override;
  void Start() override;

 private:
  void Refresh();
  bool marked_ = false;
};

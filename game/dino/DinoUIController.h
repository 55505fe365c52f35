// The HUD of the scene "Dino": speed, clock and health, and every dialog of a dinosaur level —
// pause, time-up, crash, fail, the result with stars and coins, the tutorial panel and a notice
// line. Buttons that leave a dialog go through the ad facade and act in its callback.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "game/shared/Singleton.h"

namespace engine {
class Image;
class Text;
class VehicleTouchControls;
}  // namespace engine

class DinoUIController : public Singleton<DinoUIController> {
 public:
  static constexpr float kHeldReloadSeconds = 3.0f;

  engine::Ref<engine::GameObject> levelFinishPanel, levelFailPanel, pausePanel, timeOutPanel, loadingPanel, crashPanel;
  engine::Ref<engine::GameObject> topElement, botElement;
  engine::Ref<engine::Text> speedText, time1Text, time2Text;
  // The box of the two clock texts, hidden while the clock does not run (the tutorial).
  engine::Ref<engine::GameObject> clockObj;
  engine::Ref<engine::Image> healthImage;
  engine::Ref<engine::GameObject> vehicleON, vehicleOFF, wheelSteerON, wheelSteerOFF, ArrowSteerON, ArrowSteerOFF;
  engine::Ref<engine::VehicleTouchControls> mobileButtonScript;
  engine::Ref<engine::GameObject> textFinishNotice;
  std::vector<engine::Ref<engine::GameObject>> AllStars;
  std::vector<engine::Ref<engine::Text>> finishText;
  engine::Ref<engine::GameObject> doubleRewardBtn;
  engine::Ref<engine::GameObject> buttonFailContainer;
  engine::Ref<engine::GameObject> tutPanel, noticeObj;
  engine::Ref<engine::Text> textNotice;
  int bonusValue = 0;

  static void Reflect(engine::TypeBuilder<DinoUIController>& t);

  void UpdateTimeText(const std::string& text1, const std::string& text2);
  void UpdateSpeedText(const std::string& text);
  void DecreaseHealthImage(float value);
  void DisplayPanelFinish(bool enable);
  void DisplayPanelPopUpTimeUp(bool enable);
  void DisplayCarCrashPopUp(bool enable);
  void DisplayPanelFail(bool enable);
  void DisplayMainElement(bool enable);
  void DisplayTutorial(bool enable);
  void DisplayTextNotice(const std::string& text, float timeDisplay);
  void DisplayClock(bool enable);

  void OnClickButtonPause();
  void OnCLickButtonContinuePause();
  void OnClickButtonRetryPause();
  void OnClickButtonHomePause();
  void vehicleSoundToON();
  void vehicleSoundToOFF();
  void ControllMenu();
  void OnClickButtonHomeFinish();
  void OnClickButtonNextFinish();
  void OnClickButtonDoubleRewardFinish();
  void OnClickButtonClosePopupTimeUp();
  void OnClickButtonGetTimeReward();
  void OnClickButtonRetryFail();
  void OnClickButtonRetryCarCrash();
  void OnClickButtonReviveCarCrash();
  void OnClickButtonGotIt();
  void LoadScene();

  // The result's figures, from the stars and the reached level of the mode (tests read them).
  struct Reward {
    int stars = 0, reward = 0, bonus = 0;
  };
  Reward ComputeReward();

  // The phone's back key: pauses the level, or continues it from the pause panel; nothing while
  // another dialog, the result or the tutorial panel is up, or the HUD is hidden.
  void OnBackKey();
  bool BackKeyBlocked() const;

  void Start() override;
  void Update() override;

 private:
  void FinishStep();
  void Home();
  void Retry();
  engine::Routine HeldReload();
  static void Show(engine::Ref<engine::GameObject>& o, bool on);
  static bool Shown(const engine::Ref<engine::GameObject>& o);
  // The pause panel's control marks and the touch controls for the stored "controll" (1 arrows, 2 wheel).
  void ShowControlScheme(int controll);
  static void SetText(engine::Ref<engine::Text>& t, const std::string& s);
  bool reloading_ = false;
  int noticeSerial_ = 0;
};

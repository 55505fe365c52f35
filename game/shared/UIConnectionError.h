// The no-connection dialog, kept for the whole run: while the device is offline and the facade
// requires a connection it shows and pauses play; coming back online hides it.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

class UIConnectionError : public engine::Component {
 public:
  engine::Ref<engine::GameObject> pnlConnectionError;
  engine::Ref<engine::Transform> dialog;

  static void Reflect(engine::TypeBuilder<UIConnectionError>& t);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void DisplayPanelConnectionError(bool enable);
  // True while the panel of the dialog shown last is up (the dialog is modal: the back key waits).
  static bool Showing();
  // The panel's retry button: the answer comes back through the connectivity manager's events.
  void OnClickButtonTryAgain();

 private:
  engine::Routine Subscribe();

  // Only a pause this dialog made is undone when the connection returns, so a game paused by
  // another screen stays paused.
  bool pausedByDialog_ = false;
  inline static engine::Ref<engine::GameObject> shown_;
  engine::TweenRef punch_;
  int connectListener_ = 0;
  int disconnectListener_ = 0;
};

#include "game/shared/UIConnectionError.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/services/AdPlayHold.h"
#include "game/services/BridgeController.h"
#include "game/services/ConnectInternetManager.h"

using Orbelt::Bridge::BridgeController;
using Quorvyn::ConnectInternetManager;

void UIConnectionError::Reflect(engine::TypeBuilder<UIConnectionError>& t) {
  t.Field("pnlConnectionError", &UIConnectionError::pnlConnectionError)
      .Field("dialog", &UIConnectionError::dialog)
      .Handler("DisplayPanelConnectionError", &UIConnectionError::DisplayPanelConnectionError)
      .Handler("OnClickButtonTryAgain", &UIConnectionError::OnClickButtonTryAgain);
}

void UIConnectionError::Awake() {
  // A copy of a live dialog must not take over the original's subscriptions or pause.
  connectListener_ = disconnectListener_ = 0;
  pausedByDialog_ = false;
  punch_ = {};
  engine::DontDestroyOnLoad(&gameObject());
}

void UIConnectionError::Start() {
  if (!pnlConnectionError)
    engine::Log::Error("UIConnectionError on '{}': pnlConnectionError is not set", gameObject().name);
  // Runs even without a panel: the events can still pause and resume the game.
  StartCoroutine(Subscribe());
}

engine::Routine UIConnectionError::Subscribe() {
  // The manager may be created after this dialog, so subscribing waits for it instead of relying
  // on creation order.
  co_await engine::Wait::Until([] { return static_cast<bool>(ConnectInternetManager::instance); });
  ConnectInternetManager& manager = *ConnectInternetManager::instance;
  // The listeners capture a reference they can test, not a bare this, so a call after the dialog
  // is gone does nothing.
  engine::Ref<UIConnectionError> self(this);
  connectListener_ = manager.onConnectInternet.AddListener([self] {
    if (self) self->DisplayPanelConnectionError(false);
  });
  disconnectListener_ = manager.onDisconnectInternet.AddListener([self] {
    if (self) self->DisplayPanelConnectionError(true);
  });
}

void UIConnectionError::OnDestroy() {
  if (ConnectInternetManager* manager = ConnectInternetManager::instance.get()) {
    // An id of 0 means not subscribed, as when the dialog is destroyed before the manager
    // appeared.
    if (connectListener_) manager->onConnectInternet.RemoveListener(connectListener_);
    if (disconnectListener_) manager->onDisconnectInternet.RemoveListener(disconnectListener_);
  }
}

void UIConnectionError::DisplayPanelConnectionError(bool enable) {
  if (!enable) {
    if (pnlConnectionError) pnlConnectionError->SetActive(false);
    if (pausedByDialog_) {
      pausedByDialog_ = false;
      engine::Time::SetTimeScale(1);
    }
    return;
  }
  if (!BridgeController::InternetRequire()) return;
  if (pnlConnectionError) {
    pnlConnectionError->SetActive(true);
    shown_ = pnlConnectionError;
  }
  if (dialog) {
    // A punch still swinging would hand the next one a swollen start scale for good.
    punch_.Kill(true);
    // On real time: the punch plays on the screen this call pauses.
    punch_ = engine::Tweens::PunchScale(*dialog, {0.03f, 0.03f, 0.03f}, 0.2f, 20, 1).SetUpdate(true);
  }
  // Under a full-screen ad or the native overlay the game stands still already: the dialog takes
  // that pause over, so the ad's close leaves play held until the connection is back.
  if (engine::Time::timeScale() != 0 || Orbelt::Bridge::AdPlayHold::TakeOverPause()) pausedByDialog_ = true;
  engine::Time::SetTimeScale(0);
}

bool UIConnectionError::Showing() { return shown_ && shown_->activeInHierarchy(); }

void UIConnectionError::OnClickButtonTryAgain() {
  if (ConnectInternetManager* manager = ConnectInternetManager::instance.get()) manager->Check();
}

#include "game/music/MusicButtons.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/music/MusicPanelOwner.h"
#include "game/music/MusicPlaySR.h"

namespace {
const bool kResetStatics = (engine::RunStatics::Register([] { CloseBtn::close.Reset(); }), true);
}

void CloseBtn::Reflect(engine::TypeBuilder<CloseBtn>& t) {
  t.Field("m_YourFirstButton", &CloseBtn::m_YourFirstButton)
      .Field("_isplayed", &CloseBtn::_isplayed)
      .Handler("TaskOnClick", &CloseBtn::TaskOnClick);
}

void CloseBtn::Start() {
  engine::Ref<CloseBtn> self(this);
  if (engine::Button* b = m_YourFirstButton.get()) {
    b->onClick.AddListener([self] {
      if (CloseBtn* c = self.get()) c->TaskOnClick();
    });
    b->SetInteractable(false);
  }
  close = self;
  if (IMusicPanelOwner* owner = MusicPanelOwners::Active()) owner->MusicCloseButton() = m_YourFirstButton;
}

void CloseBtn::TaskOnClick() {
  engine::Log::Info("You have clicked the button!");
  if (IMusicPanelOwner* owner = MusicPanelOwners::Active()) {
    owner->PlaySelectedMusic1();
    if (engine::GameObject* overlay = owner->MusicLoadingOverlay()) overlay->SetActive(true);
  }
  engine::Time::SetTimeScale(1);
  _isplayed = true;
}

void ResetBtn::Reflect(engine::TypeBuilder<ResetBtn>& t) {
  t.Field("m_YourFirstButton", &ResetBtn::m_YourFirstButton).Handler("TaskOnClick", &ResetBtn::TaskOnClick);
}

void ResetBtn::Start() {
  engine::Ref<ResetBtn> self(this);
  if (engine::Button* b = m_YourFirstButton.get())
    b->onClick.AddListener([self] {
      if (ResetBtn* r = self.get()) r->TaskOnClick();
    });
}

void ResetBtn::TaskOnClick() {
  engine::Log::Info("You have clicked the button!");
  IMusicPanelOwner* owner = MusicPanelOwners::Active();
  if (!owner) return;
  if (engine::Button* b = owner->MusicCloseButton().get()) b->SetInteractable(false);
  if (engine::GameObject* notice = owner->MusicNotice()) notice->SetActive(false);
  if (MusicPlaySR* player = owner->MusicPlayer()) player->isfilecloseed = false;
}

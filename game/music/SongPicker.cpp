#include "game/music/SongPicker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/device/MusicFolder.h"
#include "engine/device/Permissions.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/music/MusicPanelOwner.h"
#include "game/music/MusicPlaySR.h"

void SongPicker::Reflect(engine::TypeBuilder<SongPicker>& t) {
  t.Field("rows", &SongPicker::rows)
      .Field("rowTexts", &SongPicker::rowTexts)
      .Field("statusText", &SongPicker::statusText)
      .Field("nextButton", &SongPicker::nextButton)
      .Field("prevButton", &SongPicker::prevButton)
      .Handler("Open", &SongPicker::Open)
      .Handler("Choose", &SongPicker::Choose)
      .Handler("NextPage", &SongPicker::NextPage)
      .Handler("PrevPage", &SongPicker::PrevPage)
      .Handler("Close", &SongPicker::Close);
}

void SongPicker::Open() {
  gameObject().SetActive(true);
  IMusicPanelOwner* owner = MusicPanelOwners::Active();
  if (MusicPlaySR* player = owner ? owner->MusicPlayer() : nullptr) player->SetMusicPath1();
  List();
}

void SongPicker::Update() {
  if (!listed_ && engine::Permissions::IsPermitted(engine::Permission::Storage)) List();
}

void SongPicker::List() {
  songs_.clear();
  page_ = 0;
  listed_ = engine::Permissions::IsPermitted(engine::Permission::Storage);
  if (listed_) songs_ = engine::MusicFolder::Songs();
  if (engine::Text* s = statusText.get())
    s->SetText(!listed_ ? kNoAccess : songs_.empty() ? kNoSongs : engine::MusicFolder::Path().string());
  ShowPage();
}

void SongPicker::ShowPage() {
  size_t per = rows.size();
  size_t first = static_cast<size_t>(page_) * per;
  for (size_t i = 0; i < per; ++i) {
    bool has = first + i < songs_.size();
    if (engine::Button* b = rows[i].get()) b->gameObject().SetActive(has);
    if (i < rowTexts.size())
      if (engine::Text* t = rowTexts[i].get()) t->SetText(has ? songs_[first + i].filename().string() : "");
  }
  if (engine::Button* b = prevButton.get()) b->gameObject().SetActive(page_ > 0);
  if (engine::Button* b = nextButton.get()) b->gameObject().SetActive(per > 0 && first + per < songs_.size());
}

void SongPicker::NextPage() {
  if (!rows.empty() && static_cast<size_t>(page_ + 1) * rows.size() < songs_.size()) ++page_;
  ShowPage();
}

void SongPicker::PrevPage() {
  if (page_ > 0) --page_;
  ShowPage();
}

void SongPicker::Close() { gameObject().SetActive(false); }

void SongPicker::Choose(int row) {
  size_t index = static_cast<size_t>(page_) * rows.size() + static_cast<size_t>(row);
  if (row < 0 || index >= songs_.size()) return;
  Close();
  IMusicPanelOwner* owner = MusicPanelOwners::Active();
  MusicPlaySR* player = owner ? owner->MusicPlayer() : nullptr;
  if (!player) {
    engine::Log::Error("SongPicker: no music player in this scene");
    return;
  }
  engine::Prefs::SetString("path", songs_[index].string());
  player->ChooseMusictoPlay();
  if (!player->songLoaded()) return;
  player->isfilecloseed = true;
  if (engine::Button* b = owner->MusicCloseButton().get()) b->SetInteractable(true);
}

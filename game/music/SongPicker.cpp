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
    s->SetText(!listed_ ? kNoAccess
               : songs_.empty() ? kNoSongs
                                : FitName(FolderName(engine::MusicFolder::Path()), kFolderChars));
  ShowPage();
}

std::string SongPicker::FitName(std::string_view name, size_t maxChars) {
  // Byte offsets where characters start: a UTF-8 sequence, or a byte that starts none, is one character.
  std::vector<size_t> starts;
  auto byte = [&](size_t i) { return static_cast<unsigned char>(name[i]); };
  for (size_t i = 0; i < name.size();) {
    starts.push_back(i);
    const unsigned char b = byte(i);
    size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    if (i + len > name.size()) len = 1;
    for (size_t k = 1; k < len; ++k)
      if ((byte(i + k) & 0xC0) != 0x80) len = 1;
    i += len;
  }
  if (starts.size() <= maxChars) return std::string(name);
  if (maxChars == 0) return {};
  const size_t keep = maxChars - 1;  // the ellipsis takes one
  const size_t tail = keep / 3, head = keep - tail;
  std::string out(name.substr(0, starts[head]));
  out += "\u2026";
  if (tail > 0) out += name.substr(starts[starts.size() - tail]);
  return out;
}

std::string SongPicker::FolderName(const std::filesystem::path& folder) {
  std::filesystem::path name = folder.filename();
  if (name.empty()) name = folder.parent_path().filename();  // "/music/" names "music"
  return name.empty() ? folder.string() : name.string();
}

void SongPicker::ShowPage() {
  size_t per = rows.size();
  size_t first = static_cast<size_t>(page_) * per;
  for (size_t i = 0; i < per; ++i) {
    bool has = first + i < songs_.size();
    if (engine::Button* b = rows[i].get()) b->gameObject().SetActive(has);
    if (i < rowTexts.size())
      if (engine::Text* t = rowTexts[i].get()) t->SetText(has ? FitName(songs_[first + i].filename().string(), kRowChars) : "");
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

#include "game/music/LoadedSongs.h"

#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void LoadedSongs::Reflect(engine::TypeBuilder<LoadedSongs>& t) {
  t.Field("songs1", &LoadedSongs::songs1)
      .Field("songTxt", &LoadedSongs::songTxt)
      .Field("SingerTxt", &LoadedSongs::SingerTxt)
      .Field("BtnTxt", &LoadedSongs::BtnTxt)
      .Field("img", &LoadedSongs::img)
      .Field("play", &LoadedSongs::play)
      .Field("pause", &LoadedSongs::pause)
      .Field("imgBase", &LoadedSongs::imgBase)
      .Field("selectedGreen", &LoadedSongs::selectedGreen)
      .Field("UnselectedGrey", &LoadedSongs::UnselectedGrey)
      .Field("ispauseactive", &LoadedSongs::ispauseactive)
      .Field("playersong", &LoadedSongs::playersong)
      .Handler("PlaySongs1", &LoadedSongs::PlaySongs1)
      .Handler("SetTextValues", &LoadedSongs::SetTextValues);
}

void LoadedSongs::Start() {
  if (engine::AudioSource* player = playersong.get()) {
    if (!player->clip && !songs1.empty()) player->clip = songs1[0];
    player->Pause();
  }
  for (size_t i = 0; i < songTxt.size() && i < songs1.size(); ++i)
    if (engine::Text* label = songTxt[i].get(); label && songs1[i]) label->SetText(songs1[i]->name());
  for (const auto& label : SingerTxt)
    if (engine::Text* l = label.get()) l->SetText(kCredit);
}

void LoadedSongs::PlaySongs1(std::string songname) {
  int row = -1;
  for (int i = 0; i < 4; ++i)
    if (songname == "play" + std::to_string(i + 1)) row = i;
  if (row < 0) return;
  try {
    engine::AudioSource* player = playersong.get();
    if (!player) throw std::runtime_error("no song player");
    const engine::AudioClipPtr& song = songs1.at(static_cast<size_t>(row));
    if (!song) throw std::runtime_error("no song in row " + std::to_string(row + 1));
    if (player->isPlaying() && player->clip == song) {
      player->Pause();
      ShowRows(-1);
      return;
    }
    if (!player->clip || player->clip->name() != song->name()) player->clip = song;
    ShowRows(row);
    player->Play();
  } catch (const std::exception& e) {
    engine::Log::Error("Exception occured");
    engine::Log::Info("{}", e.what());
  }
}

void LoadedSongs::SetTextValues() { ShowRows(-1); }

void LoadedSongs::ShowRows(int playing) {
  for (size_t i = 0; i < img.size(); ++i)
    if (engine::Image* icon = img[i].get()) icon->SetSprite(static_cast<int>(i) == playing ? pause : play);
  for (size_t i = 0; i < imgBase.size(); ++i)
    if (engine::Image* base = imgBase[i].get())
      base->SetSprite(static_cast<int>(i) == playing ? selectedGreen : UnselectedGrey);
}

int LoadedSongs::PlayingRow() const {
  const engine::AudioSource* player = playersong.get();
  if (!player || !player->isPlaying()) return -1;
  for (size_t i = 0; i < songs1.size(); ++i)
    if (songs1[i] && player->clip == songs1[i]) return static_cast<int>(i);
  return -1;
}

std::string LoadedSongs::GetAndroidInternalFilesDir() { return {}; }

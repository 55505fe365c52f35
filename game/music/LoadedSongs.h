// The music panel's four built-in songs: one row each with a title, a credit, a play/pause icon and
// a background that marks the row playing; a row's button plays its song or pauses it.
#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
class Image;
class Text;
template <typename T>
class TypeBuilder;
}  // namespace engine

class LoadedSongs : public engine::Component {
 public:
  static constexpr const char* kCredit = "Songs: drivinggame.example/music";

  std::vector<engine::AudioClipPtr> songs1;
  std::vector<engine::Ref<engine::Text>> songTxt, SingerTxt, BtnTxt;
  std::vector<engine::Ref<engine::Image>> img, imgBase;
  std::string play, pause;
  std::string selectedGreen, UnselectedGrey;
  bool ispauseactive = false;
  engine::Ref<engine::AudioSource> playersong;

  static void Reflect(engine::TypeBuilder<LoadedSongs>& t);

  void Start() override;
  // "play1".."play4" toggle rows 0..3; any other name does nothing.
  void PlaySongs1(std::string songname);
  // Every row idle; the song plays on.
  void SetTextValues();
  // The first phone storage folder that exists; always empty here, where there is none.
  static std::string GetAndroidInternalFilesDir();

  // The row whose song is playing, -1 for none.
  int PlayingRow() const;

 private:
  void ShowRows(int playing);
};

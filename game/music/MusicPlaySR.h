// Plays a song file from the device's music folder: the song picker stores the chosen file in
// "path" and sets `isfilecloseed`; the song then starts 2 s later. Also checks and asks for the
// storage permission and shows the no-permission notice. "path" is outside data: only a file inside
// the music folder is loaded, and a missing, unreadable or fake file shows a notice instead.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/device/Permissions.h"

namespace engine {
class AudioSource;
class Text;
template <typename T>
class TypeBuilder;
}  // namespace engine
class LoadedSongs;

class MusicPlaySR : public engine::Component {
 public:
  static constexpr const char* kNoPermission =
      "We need your permission to access your music gallery.Please go to the application settings and turn on "
      "the Storage Permission for the same.";
  static constexpr const char* kCannotPlay = "This song cannot be played.";

  std::string MusicFolder;
  std::string myPath;
  engine::Ref<engine::AudioSource> soundPlayer;
  std::vector<std::string> _curDirectoryFolderPaths;
  std::string _curPath;
  bool ispauseactive = false;
  engine::Ref<engine::Text> pathtxt1, songname, loading;
  engine::Ref<LoadedSongs> loadedsongObj;
  bool isfilecloseed = false;
  engine::Ref<engine::Text> nopermisisonTXT;
  engine::Ref<engine::GameObject> textcanvas;
  float delay = 1;

  static void Reflect(engine::TypeBuilder<MusicPlaySR>& t);

  engine::Routine StartRoutine();
  void Start() override;
  void Update() override;

  void SetMusicPath1();
  void ChooseMusictoPlay();
  void PauseMenu();
  void PlayMenu();
  void ChooseMusictoPlay2();
  static std::string GetAndroidExternalStoragePath();
  void setpass();
  engine::Routine ShowPermissTXT();
  void GetCurDirFolders() {}
  void HideLoading() {}

  void OnAllow(engine::Permission);
  void OnDeny(engine::Permission);
  void OnDenyAndNeverAskAgain(engine::Permission);

  // Whether soundPlayer's clip came from a song file that loaded.
  bool songLoaded() const { return songLoaded_; }

 private:
  // Loads the file into soundPlayer; false, with the notice shown, when it cannot be played.
  bool LoadSong(const std::string& file);
  void ShowNotice(const char* text);

  bool songLoaded_ = false;
};

#include "game/music/MusicPlaySR.h"

#include "engine/audio/AudioFile.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AssetPath.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/device/MusicFolder.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/music/LoadedSongs.h"
#include "game/music/MusicPanelOwner.h"

using engine::Permission;
using engine::Permissions;
using engine::Prefs;

namespace fs = std::filesystem;

void MusicPlaySR::Reflect(engine::TypeBuilder<MusicPlaySR>& t) {
  t.Field("MusicFolder", &MusicPlaySR::MusicFolder)
      .Field("myPath", &MusicPlaySR::myPath)
      .Field("soundPlayer", &MusicPlaySR::soundPlayer)
      .Field("_curDirectoryFolderPaths", &MusicPlaySR::_curDirectoryFolderPaths)
      .Field("_curPath", &MusicPlaySR::_curPath)
      .Field("ispauseactive", &MusicPlaySR::ispauseactive)
      .Field("pathtxt1", &MusicPlaySR::pathtxt1)
      .Field("songname", &MusicPlaySR::songname)
      .Field("loading", &MusicPlaySR::loading)
      .Field("loadedsongObj", &MusicPlaySR::loadedsongObj)
      .Field("isfilecloseed", &MusicPlaySR::isfilecloseed)
      .Field("nopermisisonTXT", &MusicPlaySR::nopermisisonTXT)
      .Field("textcanvas", &MusicPlaySR::textcanvas)
      .Field("delay", &MusicPlaySR::delay)
      .Handler("SetMusicPath1", &MusicPlaySR::SetMusicPath1)
      .Handler("ChooseMusictoPlay", &MusicPlaySR::ChooseMusictoPlay)
      .Handler("PauseMenu", &MusicPlaySR::PauseMenu)
      .Handler("PlayMenu", &MusicPlaySR::PlayMenu)
      .Handler("ChooseMusictoPlay2", &MusicPlaySR::ChooseMusictoPlay2)
      .Handler("setpass", &MusicPlaySR::setpass)
      .Handler("GetCurDirFolders", &MusicPlaySR::GetCurDirFolders)
      .Handler("HideLoading", &MusicPlaySR::HideLoading);
}

void MusicPlaySR::Start() { StartCoroutine(StartRoutine()); }

engine::Routine MusicPlaySR::StartRoutine() {
  co_await engine::Wait::Seconds(delay);
  Prefs::SetString("path", "");
  if (engine::AudioSource* player = soundPlayer.get(); player && player->clip) player->Pause();
}

void MusicPlaySR::Update() {
  if (isfilecloseed) {
    isfilecloseed = false;
    Invoke("PlayMenu", 2);
  }
  // The loading overlay the close button shows lasts while a start is pending, and no longer.
  if (IMusicPanelOwner* owner = MusicPanelOwners::Active())
    if (engine::GameObject* overlay = owner->MusicLoadingOverlay();
        overlay && overlay->activeSelf() && owner->MusicPlayer() == this && !IsInvoking("PlayMenu"))
      overlay->SetActive(false);
}

void MusicPlaySR::SetMusicPath1() {
  Prefs::SetString("prevpath", Prefs::GetString("path"));
  if (Permissions::IsPermitted(Permission::Storage)) {
    engine::Log::Info("WRITE_EXTERNAL permission already added!");
  } else {
    engine::Ref<MusicPlaySR> self(this);
    auto call = [self](void (MusicPlaySR::*fn)(Permission)) {
      return [self, fn](Permission p) {
        if (MusicPlaySR* s = self.get()) (s->*fn)(p);
      };
    };
    Permissions::Request(Permission::Storage, {call(&MusicPlaySR::OnAllow), call(&MusicPlaySR::OnDeny),
                                               call(&MusicPlaySR::OnDenyAndNeverAskAgain)});
  }
  // Only a storage refusal for good shows the notice; the phone's and location's have their own records.
  if (Prefs::GetInt("neverask") == 1 && !Permissions::IsPermitted(Permission::Storage)) ShowNotice(kNoPermission);
}

void MusicPlaySR::OnAllow(Permission) {
  if (engine::GameObject* c = textcanvas.get()) c->SetActive(false);
}

void MusicPlaySR::OnDeny(Permission) {}

void MusicPlaySR::OnDenyAndNeverAskAgain(Permission) {
  ShowNotice(kNoPermission);
  Prefs::SetInt("neverask", 1);
}

void MusicPlaySR::ShowNotice(const char* text) {
  if (engine::GameObject* c = textcanvas.get()) c->SetActive(true);
  if (engine::Text* t = nopermisisonTXT.get()) t->SetText(text);
}

void MusicPlaySR::ChooseMusictoPlay() {
  std::string path = Prefs::GetString("path");
  engine::Log::Info("path string::{}", path);
  if (path == Prefs::GetString("prevpath") || path.empty()) return;
  if (!Permissions::IsPermitted(Permission::Storage)) {
    ShowNotice(kNoPermission);
    return;
  }
  MusicFolder = fs::path(path).parent_path().string();
  if (LoadSong(path)) setpass();
}

void MusicPlaySR::ChooseMusictoPlay2() {
  if (myPath.empty()) return;
  MusicFolder = Prefs::GetString("path", myPath);
  std::vector<fs::path> songs = engine::MusicFolder::Songs();
  if (songs.empty()) return;
  LoadSong(songs.front().string());
}

bool MusicPlaySR::LoadSong(const std::string& file) {
  // "path" may have been written by anything: it must name a file inside the music folder.
  fs::path folder = engine::MusicFolder::Path();
  std::error_code ec;
  fs::path wanted = fs::path(file);
  fs::path relative = wanted.is_absolute() ? wanted.lexically_relative(folder) : fs::path();
  std::string why;
  fs::path confined =
      relative.empty() || relative.string() == "." ? fs::path() : engine::ConfinedPath(folder, relative.string(), "", why);
  if (confined.empty()) {
    engine::Log::Error("Song '{}' is not a file of the music folder {}; not played", file, folder.string());
    ShowNotice(kCannotPlay);
    songLoaded_ = false;
    return false;
  }
  engine::AudioClipPtr clip = engine::LoadAudioFile(confined, why);
  if (!clip) {
    engine::Log::Error("Song '{}' cannot be played: {}", file, why);
    ShowNotice(kCannotPlay);
    songLoaded_ = false;
    return false;
  }
  if (engine::AudioSource* player = soundPlayer.get()) {
    player->Stop();
    player->clip = clip;
  }
  songLoaded_ = true;
  return true;
}

void MusicPlaySR::setpass() {
  std::string path = Prefs::GetString("path");
  size_t parts = 1;
  for (char c : path) parts += c == '/';
  size_t slash = path.rfind('/');
  Prefs::SetString("MusicName", slash == std::string::npos ? path : path.substr(slash + 1));
  engine::Log::Info("name:{}", parts);
}

void MusicPlaySR::PlayMenu() {
  engine::AudioSource* player = soundPlayer.get();
  if (player && player->clip && songLoaded_ && !player->isPlaying()) player->Play();
  ispauseactive = false;
  isfilecloseed = false;
}

void MusicPlaySR::PauseMenu() {
  if (engine::AudioSource* player = soundPlayer.get()) player->Pause();
  ispauseactive = true;
}

std::string MusicPlaySR::GetAndroidExternalStoragePath() { return {}; }

engine::Routine MusicPlaySR::ShowPermissTXT() {
  co_await engine::Wait::Seconds(1);
  ShowNotice(kNoPermission);
}

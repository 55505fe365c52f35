// What the off-road mission controller and the off-road free drive have in common: the vehicle and
// its HUD, the continue boxes and the fail box, the result's claim button, the running clock and the
// music panel, with the steps both take on them. Each controller registers these fields and the music
// handlers under the same names through ReflectShared.
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/music/MusicPanelOwner.h"
#include "game/shared/RewardTargets.h"

namespace engine {
class AudioSource;
class Button;
class Image;
class Text;
class VehicleCamera;
class VehicleTouchControls;
template <typename T>
class TypeBuilder;
}  // namespace engine
class VehicleController;
class LoadedSongs;
class MusicPlaySR;

class OffroadDrive : public IOffroadRewards, public IMusicPanelOwner {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;
  using TextRef = engine::Ref<engine::Text>;

  engine::Ref<engine::Image> helthbar;
  TextRef TimeValueShow1, SpeedvalueTxt;
  bool _Finish = false, _DownFall = false, workerKilled = false, DoubleRewards = false;
  int wheelcount = 0, FinishPointwheelCount = 0;
  engine::Ref<VehicleController> playerscript;
  ObjRef Player;
  ObjRef horn, pause, speedtext, timeBase, Controls;
  ObjRef FailBox2;
  // By reason: 0 time up (missions only), 1 worker killed, 2 wrecked, 3 fell off the hill.
  std::vector<ObjRef> failContinue;
  ObjRef ClaimButton, _loadingScreen, LastPosition;
  ObjRef Car1;
  engine::Ref<engine::VehicleTouchControls> mobileButtonScript;
  engine::Ref<engine::VehicleCamera> vehicleCamObj;
  ObjRef musicCanvas, playpause, musictutorial, loadingMusicObj, textcanvas;
  engine::Ref<engine::Button> playmusicBtn;
  engine::Ref<engine::Image> playpauseBtn;
  std::string play, pauseimg;  // the sprites of playpauseBtn
  engine::Ref<LoadedSongs> loadedsongObj;
  engine::Ref<MusicPlaySR> musciSRObj;
  engine::Ref<engine::AudioSource> Bgmusic, selectedMusic;  // of the objects named "Music" and "MusicSelection"
  float t1 = 0;  // seconds driven, shown as minl : secl
  std::string minl, secl;

  // Registers the fields above and the handlers both controllers take as they are. The caller includes
  // the headers of the fields' types (LoadedSongs, MusicPlaySR, the UI and vehicle components).
  template <typename T>
  static void ReflectShared(engine::TypeBuilder<T>& t);

  // Fills the result labels; refreshed when the double reward is granted.
  virtual void labelShow() = 0;
  void GrantDoubleRewards() override;
  // Shows the fail box.
  virtual void failCondition() = 0;
  // The player declines the continue: the fail box instead.
  void DonotContinue();

  void musicWork();
  void PlaySelectedMusic1() override;
  void playpauseSelection();

  // IMusicPanelOwner
  engine::Ref<engine::Button>& MusicCloseButton() override { return playmusicBtn; }
  engine::GameObject* MusicLoadingOverlay() const override { return loadingMusicObj.get(); }
  engine::GameObject* MusicNotice() const override { return textcanvas.get(); }
  MusicPlaySR* MusicPlayer() const override;

  float HealthFill() const;

 protected:
  void FindVehicle();
  void FindMusicSources();
  void ClearRunFlags();

  // Adds dt to t1 and formats minl and secl; ShowClock puts them on TimeValueShow1.
  void TickClock(float dt);
  void ShowClock();
  void ShowSpeed();
  float DistanceKm() const;

  // The HUD over the drive, with the controller's own gauge.
  void ShowHud(bool visible, const ObjRef& gauge);
  // The fail box, a continue box, the music panel or the loading screen is up.
  bool PanelOverDrive() const;
  // Shows that continue box; false when the scene has none there.
  bool OfferContinue(int box);
  void CloseContinueBoxes();
  // After a continue: the boxes close and the vehicle is released standing still at LastPosition.
  void ReleaseAtLastPosition();
  // The music panel closes and the background music resumes unless a chosen song is playing.
  void CloseMusicPanel();
};

template <typename T>
void OffroadDrive::ReflectShared(engine::TypeBuilder<T>& t) {
  t.Field("helthbar", &T::helthbar)
      .Field("TimeValueShow1", &T::TimeValueShow1)
      .Field("SpeedvalueTxt", &T::SpeedvalueTxt)
      .Field("horn", &T::horn)
      .Field("pause", &T::pause)
      .Field("speedtext", &T::speedtext)
      .Field("timeBase", &T::timeBase)
      .Field("Controls", &T::Controls)
      .Field("FailBox2", &T::FailBox2)
      .Field("failContinue", &T::failContinue)
      .Field("ClaimButton", &T::ClaimButton)
      .Field("_loadingScreen", &T::_loadingScreen)
      .Field("LastPosition", &T::LastPosition)
      .Field("Car1", &T::Car1)
      .Field("mobileButtonScript", &T::mobileButtonScript)
      .Field("vehicleCamObj", &T::vehicleCamObj)
      .Field("musicCanvas", &T::musicCanvas)
      .Field("playpause", &T::playpause)
      .Field("musictutorial", &T::musictutorial)
      .Field("loadingMusicObj", &T::loadingMusicObj)
      .Field("textcanvas", &T::textcanvas)
      .Field("playmusicBtn", &T::playmusicBtn)
      .Field("playpauseBtn", &T::playpauseBtn)
      .Field("play", &T::play)
      .Field("pauseimg", &T::pauseimg)
      .Field("loadedsongObj", &T::loadedsongObj)
      .Field("musciSRObj", &T::musciSRObj)
      .Handler("labelShow", &T::labelShow)
      .Handler("DonotContinue", &T::DonotContinue)
      .Handler("musicWork", &T::musicWork)
      .Handler("PlaySelectedMusic1", &T::PlaySelectedMusic1)
      .Handler("playpauseSelection", &T::playpauseSelection);
}

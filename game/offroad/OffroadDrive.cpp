#include "game/offroad/OffroadDrive.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/music/LoadedSongs.h"
#include "game/music/MusicPlaySR.h"
#include "game/city/VehicleController.h"
#include "game/offroad/OffroadCommon.h"

using offroad::IsShown;
using offroad::Show;

void OffroadDrive::GrantDoubleRewards() {
  DoubleRewards = true;
  labelShow();
}

void OffroadDrive::DonotContinue() {
  // The continue box goes, so its rewarded button cannot be pressed under the fail box.
  CloseContinueBoxes();
  failCondition();
}

void OffroadDrive::musicWork() {
  Show(musicCanvas, true);
  if (Bgmusic) Bgmusic->Pause();
}

void OffroadDrive::PlaySelectedMusic1() {
  Show(musicCanvas, false);
  if (Bgmusic) Bgmusic->Pause();
  Show(playpause, true);
  if (LoadedSongs* songs = loadedsongObj.get()) songs->SetTextValues();
  engine::Time::SetTimeScale(1);
}

void OffroadDrive::playpauseSelection() {
  if (!selectedMusic) return;
  if (selectedMusic->isPlaying()) {
    selectedMusic->Pause();
    if (engine::Image* btn = playpauseBtn.get()) btn->SetSprite(play);
  } else {
    selectedMusic->Play();
    if (engine::Image* btn = playpauseBtn.get()) btn->SetSprite(pauseimg);
  }
}

MusicPlaySR* OffroadDrive::MusicPlayer() const { return musciSRObj.get(); }

void OffroadDrive::CloseMusicPanel() {
  Show(musicCanvas, false);
  if (!selectedMusic || !selectedMusic->isPlaying()) {
    if (Bgmusic) Bgmusic->Play();
    Show(playpause, false);
  } else {
    Show(playpause, true);
  }
  engine::Time::SetTimeScale(1);
}

float OffroadDrive::HealthFill() const { return helthbar ? helthbar->fillAmount : 1.0f; }

void OffroadDrive::FindVehicle() {
  Player = engine::GameObject::FindWithTag("Player");
  playerscript = Player ? Player->GetComponent<VehicleController>() : nullptr;
}

void OffroadDrive::FindMusicSources() {
  if (engine::GameObject* music = engine::GameObject::Find("Music")) Bgmusic = music->GetComponent<engine::AudioSource>();
  if (engine::GameObject* song = engine::GameObject::Find("MusicSelection"))
    selectedMusic = song->GetComponent<engine::AudioSource>();
}

void OffroadDrive::ClearRunFlags() {
  _Finish = _DownFall = workerKilled = DoubleRewards = false;
  wheelcount = FinishPointwheelCount = 0;
}

void OffroadDrive::TickClock(float dt) {
  t1 += dt;
  minl = offroad::MinutesText(t1);
  secl = offroad::SecondsText(t1);
}

void OffroadDrive::ShowClock() {
  if (TimeValueShow1) TimeValueShow1->SetText(minl + " : " + secl);
}

void OffroadDrive::ShowSpeed() {
  if (SpeedvalueTxt && playerscript) SpeedvalueTxt->SetText(std::to_string(static_cast<int>(playerscript->mySpeed)));
}

float OffroadDrive::DistanceKm() const { return playerscript ? playerscript->distanceTravelled : 0.0f; }

void OffroadDrive::ShowHud(bool visible, const ObjRef& gauge) {
  for (const ObjRef* o : {&horn, &pause, &speedtext, &timeBase, &Controls}) Show(*o, visible);
  Show(gauge, visible);
}

bool OffroadDrive::PanelOverDrive() const {
  for (const ObjRef* o : {&FailBox2, &musicCanvas, &textcanvas, &musictutorial, &loadingMusicObj, &_loadingScreen})
    if (IsShown(*o)) return true;
  for (const ObjRef& box : failContinue)
    if (IsShown(box)) return true;
  return false;
}

bool OffroadDrive::OfferContinue(int box) {
  if (box < 0 || box >= static_cast<int>(failContinue.size()) || !failContinue[box]) return false;
  Show(failContinue[box], true);
  return true;
}

void OffroadDrive::CloseContinueBoxes() {
  for (const ObjRef& box : failContinue) Show(box, false);
}

void OffroadDrive::ReleaseAtLastPosition() {
  offroad::FreezeVehicle(Player.get(), false);
  CloseContinueBoxes();
  if (!Player || !LastPosition) return;
  engine::Transform& car = Player->transform();
  car.SetPosition(LastPosition->transform().position());
  car.SetRotation(LastPosition->transform().rotation());
  if (auto* body = Player->GetComponent<engine::Rigidbody>()) {
    body->SetVelocity({});
    body->SetAngularVelocity({});
  }
}

/*
 * Keeps the stored settings and the buttons that show them in step: a handler writes its key and
 * then swaps the matching sprite in the same call. Start paints the buttons from the store once,
 * after Awake has looked up the music source it may have to switch. "SOUND" and "MUSIC" count the
 * other way round from their names: 0 is on and 1 is off.
 */
#include "game/menus/SettingScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/device/Device.h"
#include "engine/prefs/Prefs.h"
#include "game/menus/OldScreenKit.h"
#include "game/services/ServiceConfig.h"

using engine::Prefs;
using namespace oldscreens;

void SettingScript::Reflect(engine::TypeBuilder<SettingScript>& t) {
  t.Field("box", &SettingScript::box)
      .Field("bluebg", &SettingScript::bluebg)
      .Field("Steer", &SettingScript::Steer)
      .Field("arrowButton", &SettingScript::arrowButton)
      .Field("Soundon_off", &SettingScript::Soundon_off)
      .Field("musicon_off", &SettingScript::musicon_off)
      .Handler("Setting", &SettingScript::Setting)
      .Handler("Back", &SettingScript::Back)
      .Handler("SoundControl", &SettingScript::SoundControl)
      .Handler("music", &SettingScript::music)
      .Handler("ArrowSelection", &SettingScript::ArrowSelection)
      .Handler("SteeringSelection", &SettingScript::SteeringSelection)
      .Handler("Share", &SettingScript::Share);
}

// An absent object and an object without an AudioSource both leave myaudio empty and end in the
// same error. The local variable hides the handler of the same name.
void SettingScript::Awake() {
  engine::GameObject* music = engine::GameObject::Find("Music");
  if (music) myaudio = music->GetComponent<engine::AudioSource>();
  if (!myaudio) engine::Log::Error("{}: there is no \"Music\" object with an AudioSource", Who("SettingScript", gameObject()));
}

void SettingScript::Start() {
  const std::string who = Who("SettingScript", gameObject());
  // Only an absent key gets the default, so a scheme chosen earlier survives; 1 is the arrow
  // buttons, 2 the steering wheel.
  if (!Prefs::HasKey("controll")) Prefs::SetInt("controll", 1);
  switch (Prefs::GetInt("controll")) {
    case 1:
      SetSprite(arrowButton, "button_select", who, "arrowButton");
      SetSprite(Steer, "steering_unselect", who, "Steer");
      break;
    case 2:
      SetSprite(arrowButton, "button_unselect", who, "arrowButton");
      SetSprite(Steer, "steering_select", who, "Steer");
      break;
    // Any other stored value leaves both buttons with the sprites they already have.
    default:
      break;
  }
  switch (Prefs::GetInt("SOUND")) {
    case 0: SetSprite(Soundon_off, "on", who, "Soundon_off"); break;
    case 1: SetSprite(Soundon_off, "off", who, "Soundon_off"); break;
    default: break;
  }
  // Besides the sprite, the source itself must be set here, or it would keep its scene state until
  // the first press.
  switch (Prefs::GetInt("MUSIC")) {
    case 0:
      SetMusicSource(true);
      SetSprite(musicon_off, "on", who, "musicon_off");
      break;
    case 1:
      SetMusicSource(false);
      SetSprite(musicon_off, "off", who, "musicon_off");
      break;
    default:
      break;
  }
}

void SettingScript::Setting() {
  const std::string who = Who("SettingScript", gameObject());
  Slide(box, true, who, "box");
  Show(bluebg, true, who, "bluebg");
}

void SettingScript::Back() {
  const std::string who = Who("SettingScript", gameObject());
  Slide(box, false, who, "box");
  Show(bluebg, false, who, "bluebg");
}

// Flips 0 to 1 and 1 to 0, the sprite showing the new state; any other stored value matches
// neither branch and the press changes nothing. Only the store and the sprite change here, no
// audio component.
void SettingScript::SoundControl() {
  const std::string who = Who("SettingScript", gameObject());
  int sound = Prefs::GetInt("SOUND");
  if (sound == 0) {
    Prefs::SetInt("SOUND", 1);
    SetSprite(Soundon_off, "off", who, "Soundon_off");
  } else if (sound == 1) {
    Prefs::SetInt("SOUND", 0);
    SetSprite(Soundon_off, "on", who, "Soundon_off");
  }
}

void SettingScript::music() {
  const std::string who = Who("SettingScript", gameObject());
  int on = Prefs::GetInt("MUSIC");
  if (on == 0) {
    Prefs::SetInt("MUSIC", 1);
    SetMusicSource(false);
    SetSprite(musicon_off, "off", who, "musicon_off");
  } else if (on == 1) {
    Prefs::SetInt("MUSIC", 0);
    SetMusicSource(true);
    SetSprite(musicon_off, "on", who, "musicon_off");
  }
}

void SettingScript::SetMusicSource(bool on) {
  // Awake has already reported a missing source, so this stays silent and the stored switch and
  // its sprite still change.
  if (myaudio) myaudio->SetEnabled(on);
}

// The schemes exclude each other, so both sprites are written on each choice; pressing the scheme
// already chosen repeats the same values.
void SettingScript::ArrowSelection() {
  const std::string who = Who("SettingScript", gameObject());
  Prefs::SetInt("controll", 1);
  SetSprite(arrowButton, "button_select", who, "arrowButton");
  SetSprite(Steer, "steering_unselect", who, "Steer");
}

void SettingScript::SteeringSelection() {
  const std::string who = Who("SettingScript", gameObject());
  Prefs::SetInt("controll", 2);
  SetSprite(arrowButton, "button_unselect", who, "arrowButton");
  SetSprite(Steer, "steering_select", who, "Steer");
}

// The page is derived from the running app's own identifier, so no link has to be configured for
// it.
void SettingScript::Share() { OpenPage(ServiceConfig::StorePage(engine::Application::identifier()), "store page"); }

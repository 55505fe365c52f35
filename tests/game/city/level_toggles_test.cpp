// The help tick, sound and control toggles, the righting button and the music panel: each writes
// its settings key and switches its two looks.
#include <functional>

#include "CityFixture.h"
#include "game/shared/PlayBackGroundMusic.h"

namespace city_test {
namespace {

class CityToggles : public CityScene {
 protected:
  void SetUp() override {
    CityScene::SetUp();
    Prefs::SetInt("CityMode", 1);
  }
};

TEST_F(CityToggles, SoundTogglesWriteTheirKeys) {
  Create();
  struct Case {
    const char* name;
    std::function<void(LevelManager&)> toggle;
    const char* key;
    int stored;
    Ref<GameObject> LevelManager::*shown;
    Ref<GameObject> LevelManager::*hidden;
  };
  const Case cases[] = {
      {"music off", [](LevelManager& l) { l.gameSoundToOFF(); }, "GMusic", 1, &LevelManager::MusicOFF, &LevelManager::MusicON},
      {"music on", [](LevelManager& l) { l.gameSoundToON(); }, "GMusic", 0, &LevelManager::MusicON, &LevelManager::MusicOFF},
      {"vehicle off", [](LevelManager& l) { l.vehicleSoundToOFF(); }, "VSound", 1, &LevelManager::vehicleOFF,
       &LevelManager::vehicleON},
      {"vehicle on", [](LevelManager& l) { l.vehicleSoundToON(); }, "VSound", 0, &LevelManager::vehicleON,
       &LevelManager::vehicleOFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.toggle(*lm);
    EXPECT_EQ(Prefs::GetInt(c.key, -1), c.stored);
    EXPECT_TRUE(Active(lm->*c.shown));
    EXPECT_FALSE(Active(lm->*c.hidden));
  }
}

TEST_F(CityToggles, MusicSwitchedOffAndOnPlaysTheBackgroundMusicAgain) {
  GameObject* musicObj = t.engine.CreateGameObject("Music");
  musicObj->SetActive(false);
  auto* source = musicObj->AddComponent<engine::AudioSource>();
  source->clip = engine::AudioClip::Create("music", 30);
  source->loop = true;
  musicObj->AddComponent<PlayBackGroundMusic>();
  musicObj->SetActive(true);
  Create();
  ASSERT_TRUE(source->isPlaying());
  lm->gameSoundToOFF();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(source->enabled());
  lm->gameSoundToON();
  EXPECT_TRUE(source->isPlaying());
  // The vehicle sound switch leaves the music as it is, both ways.
  lm->vehicleSoundToOFF();
  lm->vehicleSoundToON();
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(CityToggles, VehicleSoundOffIsLoggedAndSilencesTheScene) {
  Create();
  auto* horn = Child("Horn")->AddComponent<engine::AudioSource>();
  engine::Log::ClearCaptured();
  lm->vehicleSoundToOFF();
  EXPECT_TRUE(engine::Log::Contains("sound change"));
  // The car re-applies the setting at once.
  EXPECT_FALSE(horn->enabled());
}

TEST_F(CityToggles, ControlSchemeAlternates) {
  struct Case {
    int stored, next, controller;
    bool wheelLook;
  };
  for (const Case c : {Case{1, 2, 2, true}, Case{2, 1, 0, false}}) {
    SCOPED_TRACE(c.stored);
    if (!lm) Create();
    Prefs::SetInt("controll", c.stored);
    lm->ControllMenu();
    EXPECT_EQ(Prefs::GetInt("controll"), c.next);
    EXPECT_EQ(lm->mobileButtonScript->controllerType, c.controller);
    EXPECT_EQ(Active(lm->wheelSteerON), c.wheelLook);
    EXPECT_EQ(Active(lm->ArrowSteerOFF), c.wheelLook);
    EXPECT_EQ(Active(lm->wheelSteerOFF), !c.wheelLook);
    EXPECT_EQ(Active(lm->ArrowSteerON), !c.wheelLook);
  }
}

TEST_F(CityToggles, ControlSchemeUnsetStaysUnset) {
  Create();
  lm->ControllMenu();
  EXPECT_FALSE(Prefs::HasKey("controll"));
}

TEST_F(CityToggles, HelpTickFlipsTheShownPanelsKey) {
  Create();  // fresh install: the Arrival help shows, its tick is off
  ASSERT_TRUE(Active(lm->ArrivalHelp));
  lm->OFFReminder();
  EXPECT_TRUE(Active(lm->ArrowObjARR));
  EXPECT_EQ(Prefs::GetInt("ArrivalHelp"), 1);
  EXPECT_FALSE(Prefs::HasKey("CheckPTHelp"));  // its panel is hidden
  lm->OFFReminder();
  EXPECT_FALSE(Active(lm->ArrowObjARR));
  EXPECT_EQ(Prefs::GetInt("ArrivalHelp", -1), 0);
}

TEST_F(CityToggles, RightingTheCarKeepsItsPlaceAndTurnsItSlightly) {
  Create();
  lm->playerCar->SetPosition({5, 3, 7});
  lm->playerCar->SetEulerAngles({20, 90, 45});
  lm->RePositionPlayer();
  EXPECT_EQ(lm->playerCar->position(), (Vec3{5, 3, 7}));
  const Vec3 e = lm->playerCar->eulerAngles();
  EXPECT_NEAR(e.x, 0, 1e-3f);
  EXPECT_NEAR(e.y, 92, 1e-3f);
  EXPECT_NEAR(e.z, 0, 1e-3f);
}

TEST_F(CityToggles, OptionMenuFlipsTheSettingsPanel) {
  Create();
  lm->OptionMenu();
  EXPECT_TRUE(Active(lm->SettingMenuObj));
  lm->OptionMenu();
  EXPECT_FALSE(Active(lm->SettingMenuObj));
}

TEST_F(CityToggles, MusicPanelPausesAndRestoresTheBackgroundMusic) {
  Create(0);
  auto* music = Child("Music")->AddComponent<engine::AudioSource>();
  music->clip = engine::AudioClip::Create("bg", 60);
  auto* song = Child("MusicSelection")->AddComponent<engine::AudioSource>();
  song->clip = engine::AudioClip::Create("song", 60);
  t.Frames(1);
  ASSERT_EQ(lm->Bgmusic.get(), music);
  ASSERT_EQ(lm->selectedMusic.get(), song);
  music->Play();

  lm->musicWork();
  EXPECT_TRUE(Active(lm->musicCanvas));
  EXPECT_TRUE(music->isPaused());
  lm->musicBAcktoGamePlay();  // no song chosen: the background music comes back
  EXPECT_FALSE(Active(lm->musicCanvas));
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(Active(lm->playpause));

  lm->musicWork();
  lm->PlaySelectedMusic1();
  EXPECT_FALSE(Active(lm->musicCanvas));
  EXPECT_TRUE(music->isPaused());
  EXPECT_TRUE(Active(lm->playpause));

  lm->playpauseBtn = Child("PlayPause")->AddComponent<engine::Image>();
  lm->play = "play_look";
  lm->pause = "pause_look";
  lm->playpauseSelection();
  EXPECT_TRUE(song->isPlaying());
  EXPECT_EQ(lm->playpauseBtn->sprite, "pause_look");
  lm->playpauseSelection();
  EXPECT_FALSE(song->isPlaying());
  EXPECT_EQ(lm->playpauseBtn->sprite, "play_look");
}

}  // namespace
}  // namespace city_test

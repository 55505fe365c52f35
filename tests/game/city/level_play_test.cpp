// The running level: speed readout, distance culling of traffic and pedestrians, the music panel
// taking the car's control, and the back key with the pause menu and its time scale.
#include <functional>

#include "CityFixture.h"
#include "engine/input/InputFeed.h"

namespace city_test {
namespace {

using engine::Time;

class CityPlay : public CityScene {
 protected:
  void SetUp() override {
    CityScene::SetUp();
    Prefs::SetInt("CityMode", 1);
    Prefs::SetInt("ArrivalHelp", 1);  // ready at once
  }
  VehicleController* Car() const { return lm->PlayerSrObj.get(); }
  // Back key: down on the next frame, released (and handled) on the one after.
  void PressBack() {
    engine::InputFeed::PressKey(engine::KeyCode::Escape);
    t.Frames(2);
  }
};

TEST_F(CityPlay, SpeedReadoutTruncatesKmh) {
  Create();
  ASSERT_NE(Car(), nullptr);
  for (const auto& [kmh, text] : {std::pair{0.f, "0"}, std::pair{57.9f, "57"}, std::pair{120.f, "120"}}) {
    Car()->speed = kmh;
    lm->FixedUpdate();
    EXPECT_EQ(lm->speedtxt->text, text);
    EXPECT_EQ(lm->speedtxt2->text, text);
  }
}

TEST_F(CityPlay, TrafficAndPedestriansAreCulledByDistance) {
  struct Case {
    const char* name;
    float distance;
    bool traffic;  // or a pedestrian
    bool shown;
  };
  const Case cases[] = {
      {"traffic near", 10.f, true, true},       {"traffic 399.9", 399.9f, true, true},
      {"traffic 400", 400.f, true, false},      {"traffic far", 1000.f, true, false},
      {"pedestrian 199.9", 199.9f, false, true}, {"pedestrian 200", 200.f, false, false},
      {"pedestrian 399", 399.f, false, false},
  };
  Create();
  const Vec3 car = lm->playerCar->position();
  std::vector<GameObject*> objects;
  for (const Case& c : cases) {
    GameObject* o = Child(c.name, !c.shown);  // starts in the opposite state
    // Off the car along a diagonal, so the straight-line distance counts, not one axis.
    o->transform().SetPosition(car + Vec3{0.6f, 0, 0.8f} * c.distance);
    (c.traffic ? lm->carAIZone1 : lm->humanAIList).push_back(o);
    objects.push_back(o);
  }
  lm->FixedUpdate();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(objects[i]->activeSelf(), cases[i].shown);
  }
}

TEST_F(CityPlay, MusicPanelHidesTrafficAndTakesTheCar) {
  Create();
  GameObject* near = Child("AI");
  near->transform().SetPosition(lm->playerCar->position());
  lm->carAIZone1.push_back(near);
  GameObject* farWalker = Child("Walker");
  farWalker->transform().SetPosition(lm->playerCar->position() + Vec3{500, 0, 0});
  lm->humanAIList.push_back(farWalker);

  lm->musicWork();
  lm->FixedUpdate();
  EXPECT_FALSE(near->activeSelf());
  EXPECT_TRUE(farWalker->activeSelf());  // left as it was
  EXPECT_FALSE(Car()->canControl);

  lm->musicCanvas->SetActive(false);
  lm->FixedUpdate();
  EXPECT_TRUE(near->activeSelf());
  EXPECT_FALSE(farWalker->activeSelf());
  EXPECT_TRUE(Car()->canControl);
}

TEST_F(CityPlay, BackKeyPausesAndResumes) {
  Create();
  PressBack();
  EXPECT_TRUE(Active(lm->pauseMenuObj));
  EXPECT_EQ(Time::timeScale(), 0.f);
  for (const auto& c : lm->Controller) EXPECT_FALSE(c->activeSelf());

  lm->MinimapObj->SetActive(false);
  PressBack();
  EXPECT_FALSE(Active(lm->pauseMenuObj));
  EXPECT_EQ(Time::timeScale(), 1.f);
  for (const auto& c : lm->Controller) EXPECT_TRUE(c->activeSelf());
  EXPECT_TRUE(Active(lm->MinimapObj));
  EXPECT_TRUE(Active(lm->ResetButton));
}

TEST_F(CityPlay, BackKeyDoesNothingOverPanels) {
  Create();
  int index = 0;
  for (auto panel : {&LevelManager::levcomptObj, &LevelManager::levFailedObj2, &LevelManager::ArrivalHelp,
                     &LevelManager::CheckPTHelp, &LevelManager::taptoMAp, &LevelManager::levFailedObjwithContinue,
                     &LevelManager::FreeFail2, &LevelManager::FreeFailwithContinue, &LevelManager::FreePrompt,
                     &LevelManager::musicCanvas, &LevelManager::textcanvas, &LevelManager::musictutorial,
                     &LevelManager::loadingMusicObj, &LevelManager::loadingObj}) {
    SCOPED_TRACE(index++);
    (lm->*panel)->SetActive(true);
    PressBack();
    EXPECT_FALSE(Active(lm->pauseMenuObj));
    EXPECT_EQ(Time::timeScale(), 1.f);
    (lm->*panel)->SetActive(false);
  }
  // The crash dialog is not one of them: the pause menu opens over it.
  lm->CrashDialog->SetActive(true);
  PressBack();
  EXPECT_TRUE(Active(lm->pauseMenuObj));
}

TEST_F(CityPlay, NoPauseBeforeTheHelpIsDismissed) {
  Prefs::SetInt("ArrivalHelp", 0);
  Create();
  lm->ArrivalHelp->SetActive(false);  // the key is blocked by the panel; the menu call itself checks readiness
  lm->PauseMenu1();
  EXPECT_FALSE(Active(lm->pauseMenuObj));
  EXPECT_EQ(Time::timeScale(), 1.f);
  lm->ReadytoStartMenu();
  lm->PauseMenu1();
  EXPECT_TRUE(Active(lm->pauseMenuObj));
  EXPECT_EQ(Time::timeScale(), 0.f);
}

TEST_F(CityPlay, ResumeInFreeDriveKeepsTheResetButtonHidden) {
  Prefs::SetInt("CityMode", 4);
  Create();
  lm->PauseMenu1();
  lm->ResumeMenu();
  EXPECT_FALSE(Active(lm->ResetButton));
  EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(CityPlay, LeavingThePauseMenuRestoresTimeAndAsksForTheLevelPage) {
  const std::function<void(LevelManager&)> ways[] = {[](LevelManager& l) { l.PausetoHome(); },
                                                     [](LevelManager& l) { l.ToLevelPage(); }};
  for (const auto& leave : ways) {
    Prefs::DeleteKey("pauseLevel");
    if (!lm) Create();
    lm->PauseMenu1();
    ASSERT_EQ(Time::timeScale(), 0.f);
    leave(*lm);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(Prefs::GetInt("pauseLevel"), 1);
  }
}

TEST_F(CityPlay, InterstitialStepsRunWithoutAFacade) {
  Create();
  engine::DestroyImmediate(&facade->gameObject());
  engine::Log::ClearCaptured();
  lm->PauseMenu1();
  lm->ResumeMenu();
  EXPECT_EQ(Time::timeScale(), 1.f);
  EXPECT_TRUE(engine::Log::Contains("no BridgeController for the interstitial \"resumemenu\""));
}

TEST_F(CityPlay, EveryExitShowsTheLoadingPanelSoTheBackKeyCannotPauseTheLoad) {
  struct Case {
    const char* exit;
    std::function<void(LevelManager&)> leave;
  };
  const Case cases[] = {
      {"next", [](LevelManager& l) { l.NextLev(); }},
      {"retry", [](LevelManager& l) { l.RetryLev(); }},
      {"home from a fail panel", [](LevelManager& l) { l.BacktoHome(); }},
      {"home from the result", [](LevelManager& l) { l.LevComptBacktoHome(); }},
      {"home from the pause menu", [](LevelManager& l) { l.PausetoHome(); }},
      {"level page from the pause menu", [](LevelManager& l) { l.ToLevelPage(); }},
  };
  Create();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exit);
    for (GameObject* panel : {lm->loadingObj.get(), lm->pauseMenuObj.get(), lm->levcomptObj.get()})
      panel->SetActive(false);
    Time::SetTimeScale(1);
    c.leave(*lm);
    t.Frames(1);  // the test facade closes its interstitial at once
    EXPECT_TRUE(Active(lm->loadingObj));
    PressBack();
    EXPECT_FALSE(Active(lm->pauseMenuObj));
    EXPECT_EQ(Time::timeScale(), 1.f);
  }
}

}  // namespace
}  // namespace city_test

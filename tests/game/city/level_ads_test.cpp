// The pause menu's and the music panel's ways out go through an interstitial: the game stays as it
// is while the ad is on screen and continues in the ad's close step.
#include <functional>
#include <string>
#include <vector>

#include "CityFixture.h"
#include "game/services/MediationManager.h"

namespace city_test {
namespace {

// An ad network that always holds an interstitial and keeps it on screen until told to close it.
class HeldInterstitials : public MediationManager {
 public:
  std::vector<std::string> shown;
  bool IsInterstitialAvailable() override { return true; }

 protected:
  void PresentInterstitial(std::string_view placement) override { shown.emplace_back(placement); }
};

class CityAds : public CityScene {
 protected:
  void SetUp() override {
    CityScene::SetUp();
    Prefs::SetInt("CityMode", 1);
    Prefs::SetInt("ArrivalHelp", 1);
    Create();
    network = facade->gameObject().AddComponent<HeldInterstitials>();
    facade->testGame = false;
    facade->AdsManager = network;
    facade->PlayCount = 1000;  // past any play-count threshold, so the gate lets the ad through
  }
  void CloseAd() {
    network->OnInterstitialHidden();
    t.Frames(5);
  }
  HeldInterstitials* network = nullptr;
};

TEST_F(CityAds, ResumeWaitsForTheAdToClose) {
  lm->PauseMenu1();
  lm->ResumeMenu();
  ASSERT_EQ(network->shown, (std::vector<std::string>{"resumemenu"}));
  t.Frames(3);
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  EXPECT_TRUE(Active(lm->pauseMenuObj));
  CloseAd();
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  EXPECT_FALSE(Active(lm->pauseMenuObj));
}

TEST_F(CityAds, EachWayOutNamesItsPlacement) {
  struct Case {
    std::function<void(LevelManager&)> call;
    const char* placement;
  };
  const Case cases[] = {{[](LevelManager& l) { l.ResumeMenu(); }, "resumemenu"},
                        {[](LevelManager& l) { l.PausetoHome(); }, "backtohome"},
                        {[](LevelManager& l) { l.ToLevelPage(); }, "tolevelpage"},
                        {[](LevelManager& l) { l.musicBAcktoGamePlay(); }, "musicback"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.placement);
    network->shown.clear();
    c.call(*lm);
    EXPECT_EQ(network->shown, (std::vector<std::string>{c.placement}));
    CloseAd();
  }
}

}  // namespace
}  // namespace city_test

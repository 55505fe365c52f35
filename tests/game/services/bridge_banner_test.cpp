// Banner, medium rectangle, collapsible banner and the test mode's silence.
#include "ServicesFixture.h"
#include "game/services/AdPlayHold.h"
#include "game/services/LoadingMrec.h"

namespace services_test {
namespace {

using engine::LogLevel;
using Orbelt::Bridge::BridgeController;

// Starts with the banner loaded and records each value raised by onBannerState, so tests can check
// both the facade's flags and what listeners were told. The medium rectangle is not made ready
// here; tests that show it do that themselves.
class Banner : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    mediation->isBannerAdsReady = true;
    facade->onBannerState = std::make_shared<engine::Event<bool>>();
    // The listener captures this, so the event must not be raised after the fixture is gone.
    facade->onBannerState->AddListener([this](bool shown) { bannerStates.push_back(shown); });
  }
  std::vector<bool> bannerStates;
};

TEST_F(Banner, ShowThenHide) {
  facade->ShowBanner();
  // The success lines are expected at Error level, so lowering their level would break these
  // checks.
  EXPECT_TRUE(Logged(LogLevel::Error, "=====Banner Show success!====="));
  EXPECT_TRUE(facade->canShowBanner);
  EXPECT_TRUE(facade->IsShowingBanner());
  EXPECT_EQ(mediation->bannerViews, std::vector<bool>{true});

  facade->HideBanner();
  EXPECT_TRUE(Logged(LogLevel::Error, "=====Banner Hide success!====="));
  EXPECT_FALSE(facade->canShowBanner);
  EXPECT_FALSE(facade->IsShowingBanner());
  EXPECT_EQ(bannerStates, (std::vector<bool>{true, false}));
  // The height is still reported while the banner is hidden.
  EXPECT_EQ(facade->GetBannerHeightInPixels(), 150.f);
}

TEST_F(Banner, ShowWithAdsOffActsAsHide) {
  facade->ShowBanner();
  BridgeController::SetCanShowAds(false);
  // Drops the log line and the true left by the first show, so the checks below see only the
  // second call.
  engine::Log::ClearCaptured();
  bannerStates.clear();

  facade->ShowBanner();
  EXPECT_FALSE(engine::Log::Contains("=====Banner Show success!====="));
  EXPECT_TRUE(Logged(LogLevel::Error, "=====Banner Hide success!====="));
  EXPECT_FALSE(facade->canShowBanner);
  EXPECT_FALSE(facade->IsBannerShowing);
  EXPECT_EQ(bannerStates, std::vector<bool>{false});
}

// canShowBanner records that a banner is wanted, IsBannerShowing that one is up. Before loading
// only the first is set, and listeners hear nothing.
TEST_F(Banner, NotLoadedYetStaysWanted) {
  mediation->isBannerAdsReady = false;
  facade->ShowBanner();
  EXPECT_TRUE(facade->canShowBanner);
  EXPECT_FALSE(facade->IsBannerShowing);
  EXPECT_TRUE(bannerStates.empty());
}

TEST_F(Banner, MrecShowAndHide) {
  mediation->isMRECsAdsReady = true;
  facade->ShowMRECs();
  EXPECT_TRUE(Logged(LogLevel::Error, "=====Mrec Show success!====="));
  EXPECT_TRUE(facade->IsMRECsShowing);
  facade->HideMRECs(true);
  EXPECT_TRUE(Logged(LogLevel::Error, "=====Mrec Hide success!====="));
  EXPECT_FALSE(facade->IsMRECsShowing);
  EXPECT_EQ(mediation->mrecViews, (std::vector<bool>{true, false}));
}

TEST_F(Banner, HideMrecsWithNoneUpDoesNothing) {
  facade->HideMRECs(false);
  EXPECT_TRUE(engine::Log::Captured().empty());
  EXPECT_TRUE(mediation->mrecViews.empty());
}

// The blanks are part of the stored key. Trimming them would make the switch read a different
// entry, as the first half shows with the unpadded key. With no entry stored, the rectangle may
// show.
TEST_F(Banner, MrecSwitchKeyHasTwoTrailingBlanks) {
  mediation->isMRECsAdsReady = true;
  engine::Prefs::SetInt("CanShowMREC", 0);  // another key: no effect
  facade->ShowMRECs();
  EXPECT_TRUE(facade->IsMRECsShowing);
  // Takes the rectangle down first, so the later false comes from the refused show and not from
  // leftover state.
  facade->HideMRECs(false);

  engine::Prefs::SetInt("CanShowMREC  ", 0);
  engine::Log::ClearCaptured();
  facade->ShowMRECs();
  EXPECT_FALSE(facade->IsMRECsShowing);
  EXPECT_TRUE(engine::Log::Captured().empty());
}

TEST_F(Banner, MrecNotLoadedDoesNothing) {
  facade->ShowMRECs();
  EXPECT_FALSE(facade->IsMRECsShowing);
  EXPECT_TRUE(engine::Log::Captured().empty());
}

// A loading screen's medium rectangle never covers another ad: it waits while a full-screen ad or the
// native overlay is up, goes off when one comes up over it, and is back once they close.
TEST_F(Banner, LoadingMrecKeepsOffWhileAnotherAdIsUp) {
  using Orbelt::Bridge::AdPlayHold;
  mediation->isMRECsAdsReady = true;
  Orbelt::Bridge::LoadingMrec mrec;

  AdPlayHold::Begin(AdPlayHold::Reason::NativeOverlay);
  mrec.Show();
  EXPECT_FALSE(facade->IsMRECsShowing) << "not over the overlay";
  mrec.Update();
  EXPECT_FALSE(facade->IsMRECsShowing);
  AdPlayHold::End(AdPlayHold::Reason::NativeOverlay);
  mrec.Update();
  EXPECT_TRUE(facade->IsMRECsShowing) << "up once the overlay has closed";

  AdPlayHold::Begin(AdPlayHold::Reason::MediationFullScreen);
  mrec.Update();
  EXPECT_FALSE(facade->IsMRECsShowing) << "off under a full-screen ad";
  AdPlayHold::End(AdPlayHold::Reason::MediationFullScreen);
  mrec.Update();
  EXPECT_TRUE(facade->IsMRECsShowing);
  mrec.Update();
  EXPECT_EQ(mediation->mrecViews, (std::vector<bool>{true, false, true})) << "asked again only once";

  mrec.Hide();
  EXPECT_FALSE(facade->IsMRECsShowing);
  AdPlayHold::Begin(AdPlayHold::Reason::NativeOverlay);
  AdPlayHold::End(AdPlayHold::Reason::NativeOverlay);
  mrec.Update();
  EXPECT_FALSE(facade->IsMRECsShowing) << "a loading screen that is gone wants none";
}

TEST_F(Banner, TestModeSilencesTheBannerCalls) {
  // The rectangle and overlay are made available below, so their silence comes from test mode and
  // not from missing ads.
  facade->testGame = true;
  mediation->isMRECsAdsReady = true;
  facade->isShowNativeOverlay = true;
  facade->ShowBanner();
  facade->HideBanner();
  facade->ShowMRECs();
  facade->ShowNativeOverlay();
  facade->HideBannerCollapsible();
  EXPECT_TRUE(engine::Log::Captured().empty());
  EXPECT_FALSE(facade->canShowBanner);
  EXPECT_TRUE(mediation->bannerViews.empty());
  EXPECT_TRUE(overlay->displayRequests.empty());

  // The MREC hide is not silenced.
  facade->IsMRECsShowing = true;
  // The flag had to be set by hand because ShowMRECs was silenced above, and a hide with no
  // rectangle up does nothing.
  facade->HideMRECs(false);
  EXPECT_FALSE(facade->IsMRECsShowing);
}

// The state is set by hand: a banner is wanted while the collapsible one and the rectangle are up.
// Hiding the collapsible one shows the ordinary banner again and clears the rectangle's flag.
TEST_F(Banner, HideCollapsibleBringsTheMediationBannerBack) {
  facade->canShowBanner = true;
  mobileAds->isShowing = true;
  facade->IsMRECsShowing = true;
  facade->HideBannerCollapsible();
  EXPECT_FALSE(mobileAds->isShowing);
  EXPECT_TRUE(Logged(LogLevel::Error, "=====Banner Collap Hide!====="));
  EXPECT_TRUE(facade->IsBannerShowing);
  EXPECT_FALSE(facade->IsMRECsShowing);
}

TEST_F(Banner, CollapsibleBannerTiming) {
  BridgeController::SetTimeBannerCollapse(15);
  EXPECT_TRUE(facade->CheckTimeShowBannerCollap());  // first one is free
  EXPECT_TRUE(Logged(LogLevel::Error, "Time Banner : 15"));
  // Moving the stored time back replaces waiting. The limit is inclusive: with an interval of 15,
  // 14 elapsed is refused and 15 is allowed.
  facade->lastTimeShowBannerCollap = Now() - 14;
  EXPECT_FALSE(facade->CheckTimeShowBannerCollap());
  facade->lastTimeShowBannerCollap = Now() - 15;
  EXPECT_TRUE(facade->CheckTimeShowBannerCollap());
  BridgeController::SetCanShowAds(false);
  EXPECT_FALSE(facade->CheckTimeShowBannerCollap());
}

}  // namespace
}  // namespace services_test

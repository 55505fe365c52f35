// A facade with its controllers on one object, as the loading scene has it, where the ad
// controllers can be told to hold a loaded ad and to report the SDK's close and failure events.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/BridgeController.h"
#include "game/services/CommunityController.h"
#include "game/services/InAppReviewManager.h"
#include "game/services/MediationManager.h"
#include "game/services/MobileAdsController.h"
#include "game/services/NativeInterAds.h"
#include "game/services/ServiceTypes.h"
#include "game/services/SocialShareController.h"

namespace services_test {

class FakeMediation : public MediationManager {
 public:
  bool interLoaded = false, rewardLoaded = false;
  int interShown = 0, rewardShown = 0, interLoads = 0, rewardLoads = 0;
  std::vector<bool> bannerViews, mrecViews;

  bool IsInterstitialAvailable() override { return interLoaded; }
  bool IsRewardVideoAvailable() override { return rewardLoaded; }
  void LoadInterstitial() override { ++interLoads; }
  void LoadRewardedAd() override { ++rewardLoads; }

 protected:
  // A shown ad is used up, as with the SDK.
  void PresentInterstitial(std::string_view) override {
    ++interShown;
    interLoaded = false;
  }
  void PresentRewarded(std::string_view) override {
    ++rewardShown;
    rewardLoaded = false;
  }
  void PresentBanner(bool visible) override { bannerViews.push_back(visible); }
  void PresentMREC(bool visible) override { mrecViews.push_back(visible); }
};

class FakeMobileAds : public NuskMobileAds::MobileAdsController {
 public:
  bool interLoaded = false;
  int interShown = 0, interLoads = 0;
  bool IsInterAdsReady() override { return interLoaded; }
  void LoadInterstitial() override { ++interLoads; }

 protected:
  void PresentInterstitial() override {
    ++interShown;
    interLoaded = false;
  }
};

// Counts how often a callback ran.
struct Counter {
  int count = 0;
  engine::Callback Make() {
    return engine::MakeCallback([this] { ++count; });
  }
};

inline bool Logged(engine::LogLevel level, const std::string& text) {
  for (const auto& line : engine::Log::Captured())
    if (line.level == level && line.text == text) return true;
  return false;
}

class ServicesTest : public ::testing::Test {
 protected:
  // A frame of a quarter second keeps game time an exact binary fraction, so interval edges
  // compare exactly.
  static constexpr float kStep = 0.25f;

  void SetUp() override {
    engine::Prefs::DeleteAll();
    RegisterServiceComponents();
    root = t.engine.CreateGameObject("Services");
    mediation = root->AddComponent<FakeMediation>();
    mobileAds = root->AddComponent<FakeMobileAds>();
    analytics = root->AddComponent<AnalyticsManager>();
    community = root->AddComponent<NuskMobileAds::CommunityController>();
    review = root->AddComponent<NuskMobileAds::InAppReviewManager>();
    root->AddComponent<NuskMobileAds::SocialShareController>();
    overlay = root->AddComponent<Orbelt::Native::NativeInterAds>();
    facade = root->AddComponent<Orbelt::Bridge::BridgeController>();
    facade->AdsManager = mediation;
    facade->DirectAds = mobileAds;
    facade->analytics = analytics;
    facade->Communnity = community;
    t.engine.Tick(kStep);  // starts: the facade's start routine now waits for a first touch
    engine::Log::ClearCaptured();
  }
  void TearDown() override { engine::Prefs::DeleteAll(); }

  void Frames(int n) { t.Frames(n, kStep); }
  float Now() const { return engine::Time::time(); }

  testing_support::TestEngine t;
  engine::GameObject* root = nullptr;
  FakeMediation* mediation = nullptr;
  FakeMobileAds* mobileAds = nullptr;
  AnalyticsManager* analytics = nullptr;
  NuskMobileAds::CommunityController* community = nullptr;
  NuskMobileAds::InAppReviewManager* review = nullptr;
  Orbelt::Native::NativeInterAds* overlay = nullptr;
  Orbelt::Bridge::BridgeController* facade = nullptr;
};

}  // namespace services_test

// The analytics pass-through, its gate, and the level and currency events.
#include <string>
#include <vector>

#include "ServicesFixture.h"

namespace services_test {
namespace {

using Orbelt::Bridge::AdsEvent;

// Opens the services gate in SetUp, after the base fixture has built the facade, so each test
// starts with sending enabled and a test of the closed gate has to shut it itself. Results are
// read back from the events and user properties recorded by the analytics object.
class Analytics : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    facade->isCheckAppServices = true;
  }
  // Keeps sending order and duplicates, so comparing the whole list also catches an extra, missing
  // or reordered event.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : analytics->sentEvents()) out.push_back(e.name);
    return out;
  }
  using Params = std::vector<AnalyticsParameter>;
};

TEST_F(Analytics, NothingIsSentBeforeTheServicesCheck) {
  facade->isCheckAppServices = false;
  facade->LogEvent("inter_attempt");
  facade->LogEvent("e", "p", "v");
  facade->LogEvent("e", EventParameters{{"level", 1}});
  facade->LogAdsEvent(AdsEvent::InterLoad, std::nullopt, "");
  facade->SetPropertyRetendDay("3");
  EXPECT_TRUE(analytics->sentEvents().empty());
  EXPECT_TRUE(analytics->sentUserProperties().empty());
  // The pass-through normally logs a line per call, so an empty log shows that the gate is tested
  // before the logging as well as before the sending.
  EXPECT_TRUE(engine::Log::Captured().empty());  // dropped without a line
}

TEST_F(Analytics, PassThrough) {
  facade->LogEvent("load_inter_first");
  facade->LogEvent("screen", "name", "home");
  ASSERT_EQ(analytics->sentEvents().size(), 2u);
  EXPECT_TRUE(analytics->sentEvents()[0].parameters.empty());
  EXPECT_EQ(analytics->sentEvents()[1].parameters, (Params{{"name", std::string("home")}}));
  EXPECT_TRUE(engine::Log::Contains("eventName: screen | paramName: name | paramValue: home"));

  facade->SetPropertyRetendDay("3");
  facade->SetPropertyAppVersion();
  ASSERT_EQ(analytics->sentUserProperties().size(), 2u);
  EXPECT_EQ(analytics->sentUserProperties()[0], (std::pair<std::string, std::string>{"retent_type", "3"}));
  EXPECT_EQ(analytics->sentUserProperties()[1].first, "app_version");
  EXPECT_TRUE(engine::Log::Contains("name: retent_type | value: 3"));
}

TEST_F(Analytics, ParameterTypes) {
  facade->LogEvent("mix", EventParameters{{"i", 7}, {"f", 1.5f}, {"d", 2.25}, {"b", true}, {"s", std::string("x")}});
  ASSERT_EQ(analytics->sentEvents().size(), 1u);
  // Numbers are widened on the way out: int 7 arrives as int64_t and float 1.5f as double. 1.5 has
  // an exact binary form, so the widening leaves no rounding difference. A bool is sent as the
  // string "True".
  EXPECT_EQ(analytics->sentEvents()[0].parameters,
            (Params{{"i", int64_t{7}}, {"f", 1.5}, {"d", 2.25}, {"b", std::string("True")}, {"s", std::string("x")}}));
  // The log line renders the same parameters as JSON, where the bool is a lowercase true, unlike
  // the "True" that is sent.
  EXPECT_TRUE(engine::Log::Contains(R"(eventName: mix | paramName: {"i":7,"f":1.5,"d":2.25,"b":true,"s":"x"})"));
}

TEST_F(Analytics, AdsEventParameters) {
  struct Case {
    AdsEvent type;
    std::optional<std::string> placement;
    const char* error;
    const char* name;
    Params params;
  };
  // An absent placement and an empty one differ. With nullopt no parameters go out, so AoaFail
  // loses its error_code_3, while InterFail with an empty string still sends errormsg and just
  // omits the placement. An empty error is likewise omitted, as in RewardShow. The prefix also
  // varies by type: ad_ for the inter and aoa rows, ads_ for reward and mrec.
  const Case cases[] = {
      {AdsEvent::InterLoad, std::nullopt, "", "ad_inter_load", {}},
      {AdsEvent::InterFail, std::string(), "error_code_NoFill", "ad_inter_fail",
       {{"errormsg", std::string("error_code_NoFill")}}},
      {AdsEvent::AoaFail, std::nullopt, "error_code_3", "ad_aoa_fail", {}},
      {AdsEvent::RewardShow, std::string("revive"), "", "ads_reward_show", {{"placement", std::string("revive")}}},
      {AdsEvent::MrecLoaded, std::string("placement"), "e", "ads_mrec_loaded",
       {{"placement", std::string("placement")}, {"errormsg", std::string("e")}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without the reset, the size check and index 0 below would refer to events from earlier rows.
    analytics->ClearSent();
    facade->LogAdsEvent(c.type, c.placement, c.error);
    ASSERT_EQ(analytics->sentEvents().size(), 1u);
    EXPECT_EQ(analytics->sentEvents()[0].name, c.name);
    EXPECT_EQ(analytics->sentEvents()[0].parameters, c.params);
  }
  EXPECT_TRUE(engine::Log::Contains("eventType: MrecLoaded | placement: placement | errorMsg: e"));
}

// Each start sends two events: a general one carrying the level, then one with the level in its
// name. The stored playlevel_7 flag turns the second from level_start into level_retry on the next
// call.
TEST_F(Analytics, LevelStartThenRetry) {
  facade->LogLevelStartWithParameter(7);
  facade->LogLevelStartWithParameter(7);
  EXPECT_EQ(Names(), (std::vector<std::string>{"start_level", "level_start_0007", "start_level", "level_retry_0007"}));
  EXPECT_EQ(analytics->sentEvents()[0].parameters, (Params{{"level", int64_t{7}}}));
  EXPECT_TRUE(analytics->sentEvents()[1].parameters.empty());
  // The stored key uses the plain number, not the padded 0007 of the event name.
  EXPECT_EQ(engine::Prefs::GetInt("playlevel_7"), 1);
}

// win_level goes out on every win, but level_complete_0007 only while winlevel_7 is not yet
// stored. A loss sends lose_level alone, with no numbered event.
TEST_F(Analytics, LevelCompleteOncePerInstall) {
  facade->LogLevelCompleteWithParameter(7);
  facade->LogLevelCompleteWithParameter(7);
  facade->LogLevelFailWithParameter(12345);
  EXPECT_EQ(Names(), (std::vector<std::string>{"win_level", "level_complete_0007", "win_level", "lose_level"}));
  EXPECT_EQ(engine::Prefs::GetInt("winlevel_7"), 1);
}

// Four digits is a minimum, so 42 becomes 0042 and 12345 is not cut. The minus sign is not
// counted: -7 gives -0007, where printf's %04d would give -007. Each row uses a different level,
// so none of them turns into a retry.
TEST_F(Analytics, LevelNumbersPadToFourDigits) {
  const std::pair<int, const char*> cases[] = {{0, "level_start_0000"}, {42, "level_start_0042"},
                                               {12345, "level_start_12345"}, {-7, "level_start_-0007"}};
  for (auto [level, name] : cases) {
    analytics->ClearSent();
    facade->LogLevelStartWithParameter(level);
    ASSERT_EQ(analytics->sentEvents().size(), 2u);
    EXPECT_EQ(analytics->sentEvents()[1].name, name);
  }
}

// The game name becomes part of both the event names and the parameter name. A loss here is
// level_fail_dino, not a lose_level form.
TEST_F(Analytics, NamedGameLevels) {
  facade->LogLevelStartWithParameter("dino", 3);
  facade->LogLevelStartWithParameter("dino", 3);
  facade->LogLevelCompleteWithParameter("dino", 3);
  facade->LogLevelCompleteWithParameter("dino", 3);
  facade->LogLevelFailWithParameter("dino", 3);
  EXPECT_EQ(Names(), (std::vector<std::string>{"start_level_dino", "level_start_dino_0003", "start_level_dino",
                                               "level_retry_dino_0003", "win_level_dino", "level_complete_dino_0003",
                                               "win_level_dino", "level_fail_dino"}));
  EXPECT_EQ(analytics->sentEvents()[0].parameters, (Params{{"level_dino", int64_t{3}}}));
  // The two stored keys join name and number differently: playlevel_dino3 has no underscore before
  // the number, winlevel_dino_3 has one. Changing either spelling would orphan flags already
  // stored, and the first-time events would be sent again.
  EXPECT_EQ(engine::Prefs::GetInt("playlevel_dino3"), 1);
  EXPECT_EQ(engine::Prefs::GetInt("winlevel_dino_3"), 1);
}

// The third argument lands under a different parameter for each direction: item_name when
// spending, source when earning.
TEST_F(Analytics, CurrencyEvents) {
  facade->LogSpendCurrency("coin", 500, "bus_2");
  facade->LogEarnCurrency("coin", 1000, "reward");
  ASSERT_EQ(analytics->sentEvents().size(), 2u);
  EXPECT_EQ(analytics->sentEvents()[0].name, "spend_virtual_currency");
  EXPECT_EQ(analytics->sentEvents()[0].parameters,
            (Params{{"virtual_currency_name", std::string("coin")}, {"value", int64_t{500}},
                    {"item_name", std::string("bus_2")}}));
  EXPECT_EQ(analytics->sentEvents()[1].name, "earn_virtual_currency");
  EXPECT_EQ(analytics->sentEvents()[1].parameters,
            (Params{{"virtual_currency_name", std::string("coin")}, {"value", int64_t{1000}},
                    {"source", std::string("reward")}}));
}

TEST_F(Analytics, MissingWrapperIsOneError) {
  facade->analytics = nullptr;
  facade->LogEvent("a");
  facade->LogLevelStartWithParameter(1);
  // Several sends are attempted across the two calls, yet the error is logged once, so a missing
  // wrapper does not flood the log.
  EXPECT_EQ(engine::Log::Count("analytics is not set"), 1u);
  // The level flag is stored even though nothing could be sent, so the next start of level 1
  // counts as a retry.
  EXPECT_EQ(engine::Prefs::GetInt("playlevel_1"), 1);
}

}  // namespace
}  // namespace services_test

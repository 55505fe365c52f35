// The remote-configuration stand-in: defined flags and the typed readings of its text values.
#include <gtest/gtest.h>

#include <limits>

#include "TestEngine.h"
#include "engine/core/Log.h"
#include "engine/services/RemoteConfigService.h"

namespace {

using engine::RemoteConfigService;

class RemoteConfig : public ::testing::Test {
 protected:
  testing_support::TestEngine t;
};

TEST_F(RemoteConfig, UndefinedKeyReadsEmptyWithoutComplaint) {
  engine::ConfigValue v = RemoteConfigService::GetValue("timeIntersitial");
  EXPECT_FALSE(v.defined());
  EXPECT_FALSE(v.BooleanValue());
  EXPECT_EQ(v.DoubleValue(), 0);
  EXPECT_EQ(v.LongValue(), 0);
  EXPECT_FALSE(v.AsLong().has_value());
  EXPECT_TRUE(engine::Log::Captured().empty());
}

TEST_F(RemoteConfig, Readings) {
  struct Case {
    const char* text;
    std::optional<bool> boolean;
    std::optional<double> number;
    std::optional<int64_t> whole;
  };
  const Case cases[] = {
      {"true", true, std::nullopt, std::nullopt},
      {"FALSE", false, std::nullopt, std::nullopt},
      {"1", true, 1.0, 1},
      {"0", false, 0.0, 0},
      {"yes", true, std::nullopt, std::nullopt},
      {"off", false, std::nullopt, std::nullopt},
      {"", false, 0.0, 0},
      {" 20 ", std::nullopt, 20.0, 20},
      {"3.9", std::nullopt, 3.9, 3},
      {"-2.7", std::nullopt, -2.7, -2},
      {"1e30", std::nullopt, 1e30, std::numeric_limits<int64_t>::max()},
      {"9007199254740993", std::nullopt, 9007199254740992.0, 9007199254740993},
      {"abc", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    RemoteConfigService::SetValue("k", c.text);
    engine::ConfigValue v = RemoteConfigService::GetValue("k");
    EXPECT_TRUE(v.defined());
    EXPECT_EQ(v.StringValue(), c.text);
    EXPECT_EQ(v.AsBoolean(), c.boolean);
    EXPECT_EQ(v.AsDouble(), c.number);
    EXPECT_EQ(v.AsLong(), c.whole);
  }
}

TEST_F(RemoteConfig, BadTextIsOneErrorPerReading) {
  RemoteConfigService::SetValue("countShowAOA", "three");
  EXPECT_EQ(RemoteConfigService::GetValue("countShowAOA").LongValue(), 0);
  EXPECT_EQ(engine::Log::Count("Remote config value \"three\" of key \"countShowAOA\" is not a whole number"), 1u);
}

TEST_F(RemoteConfig, TypedSettersRemoveAndClear) {
  RemoteConfigService::SetBool("firstTime", false);
  RemoteConfigService::SetLong("timeIntersitial", 30);
  RemoteConfigService::SetDouble("levelCheckInternet", 2.5);
  EXPECT_EQ(RemoteConfigService::GetValue("firstTime").AsBoolean(), false);
  EXPECT_EQ(RemoteConfigService::GetValue("timeIntersitial").AsLong(), 30);
  EXPECT_EQ(RemoteConfigService::GetValue("levelCheckInternet").AsDouble(), 2.5);
  EXPECT_EQ(RemoteConfigService::Keys(), (std::vector<std::string>{"firstTime", "levelCheckInternet", "timeIntersitial"}));
  RemoteConfigService::Remove("firstTime");
  EXPECT_FALSE(RemoteConfigService::IsDefined("firstTime"));
  RemoteConfigService::Clear();
  EXPECT_TRUE(RemoteConfigService::Keys().empty());
}

TEST(RemoteConfigRun, EachEngineStartsEmpty) {
  {
    testing_support::TestEngine first;
    RemoteConfigService::SetValue("showAdsPlay", "1");
  }
  testing_support::TestEngine second;
  EXPECT_FALSE(RemoteConfigService::IsDefined("showAdsPlay"));
}

}  // namespace

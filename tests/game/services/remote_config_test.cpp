// The remote-configuration stand-in: defined flags and the typed readings of its text values.
#include <gtest/gtest.h>

#include <limits>

#include "TestEngine.h"
#include "engine/core/Log.h"
#include "engine/services/RemoteConfigService.h"

namespace {

using engine::RemoteConfigService;

// Stores texts under keys in the static remote configuration service, reads them back through
// ConfigValue, and checks the boolean, decimal and whole-number readings against tables. Each
// fixture test gets its own TestEngine, and the service's values belong to that run: a later
// engine finds none of the earlier keys. Locally set values can be read at once. Server values
// take a longer path: the JSON is loaded, then fetched and activated, and only after some frames
// is the key read.
class RemoteConfig : public ::testing::Test {
 protected:
  testing_support::TestEngine t;
};

TEST_F(RemoteConfig, UndefinedKeyReadsEmptyWithoutComplaint) {
  // A missing key still yields a ConfigValue. Its plain readings fall back to false and 0, while
  // AsLong stays empty, so a caller can tell "not set" from a stored zero. None of these readings
  // may write to the log.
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
  // An empty optional means the text has no such reading. Whole numbers are cut toward zero (3.9
  // gives 3, -2.7 gives -2) and held to the int64 range, so 1e30 gives the maximum.
  // 9007199254740993 is 2^53 + 1, which a double cannot hold: AsDouble gives the neighbour ending
  // in 992, while AsLong must keep the exact digits and so cannot go through a double.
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
    // The text comes back untouched: " 20 " keeps its spaces although both number readings ignore
    // them.
    EXPECT_EQ(v.StringValue(), c.text);
    EXPECT_EQ(v.AsBoolean(), c.boolean);
    EXPECT_EQ(v.AsDouble(), c.number);
    EXPECT_EQ(v.AsLong(), c.whole);
  }
}

TEST_F(RemoteConfig, BadTextIsOneErrorPerReading) {
  RemoteConfigService::SetValue("countShowAOA", "three");
  // LongValue turns unreadable text into 0 and logs it. The value is read a single time here
  // because the next check expects exactly one such line.
  EXPECT_EQ(RemoteConfigService::GetValue("countShowAOA").LongValue(), 0);
  EXPECT_EQ(engine::Log::Count("Remote config value \"three\" of key \"countShowAOA\" is not a whole number"), 1u);
}

TEST_F(RemoteConfig, TypedSettersRemoveAndClear) {
  RemoteConfigService::SetBool("firstTime", false);
  RemoteConfigService::SetLong("timeIntersitial", 30);
  RemoteConfigService::SetDouble("levelCheckInternet", 2.5);
  // AsBoolean returns an optional, and an empty one does not equal false, so this fails if the key
  // was never stored.
  EXPECT_EQ(RemoteConfigService::GetValue("firstTime").AsBoolean(), false);
  EXPECT_EQ(RemoteConfigService::GetValue("timeIntersitial").AsLong(), 30);
  EXPECT_EQ(RemoteConfigService::GetValue("levelCheckInternet").AsDouble(), 2.5);
  // Keys come back in alphabetical order, not in the order they were set: levelCheckInternet was
  // stored last but is listed second.
  EXPECT_EQ(RemoteConfigService::Keys(), (std::vector<std::string>{"firstTime", "levelCheckInternet", "timeIntersitial"}));
  RemoteConfigService::Remove("firstTime");
  EXPECT_FALSE(RemoteConfigService::IsDefined("firstTime"));
  RemoteConfigService::Clear();
  EXPECT_TRUE(RemoteConfigService::Keys().empty());
}

// Uses plain TEST because the fixture would keep an engine of its own alive. The inner block
// destroys the first engine before the second is built.
TEST(RemoteConfigRun, EachEngineStartsEmpty) {
  {
    testing_support::TestEngine first;
    RemoteConfigService::SetValue("showAdsPlay", "1");
  }
  testing_support::TestEngine second;
  EXPECT_FALSE(RemoteConfigService::IsDefined("showAdsPlay"));
}

}  // namespace

namespace {

// What the stand-in serves comes from a JSON file: anything else is one clear error.
TEST_F(RemoteConfig, ServerValuesFromJson) {
  // A load can be accepted and still log errors: a single unusable entry is dropped with one
  // error, while text that is not a JSON object is refused as a whole.
  struct Case {
    const char* name;
    const char* text;
    bool accepted;
    int errors;
    const char* served;  // the served text of "timeIntersitial", or null when none
  };
  const Case cases[] = {
      {"numbers, booleans and texts", R"({"timeIntersitial": 12, "firstTime": false, "x": "y"})", true, 0, "12"},
      {"not JSON", "timeIntersitial = 12", false, 1, nullptr},
      {"an array", "[1, 2]", false, 1, nullptr},
      {"empty", "", false, 1, nullptr},
      {"a nested value is left out", R"({"timeIntersitial": {"v": 12}, "firstTime": true})", true, 1, nullptr},
      {"null is left out", R"({"timeIntersitial": null})", true, 1, nullptr},
      {"cut short", R"({"timeIntersitial": 1)", false, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The error counts are exact, so each case needs an engine whose log holds nothing from the
    // case before.
    testing_support::TestEngine fresh;
    EXPECT_EQ(RemoteConfigService::LoadServerValues(c.text, "remote.json"), c.accepted);
    int errors = 0;
    // The comparison adds 1 for an error line and 0 for the rest, so lines of other levels do not
    // disturb the count.
    for (const auto& line : engine::Log::Captured()) errors += line.level == engine::LogLevel::Error;
    EXPECT_EQ(errors, c.errors);
    bool fetched = false;
    // The callback arrives on a later frame. Activation is requested without waiting for it, and
    // the frames run below let both finish before the value is read.
    RemoteConfigService::FetchAsync(0, [&](engine::FetchTaskState) { fetched = true; });
    RemoteConfigService::ActivateAsync(nullptr);
    fresh.Frames(3);
    ASSERT_TRUE(fetched);
    engine::ConfigValue v = RemoteConfigService::GetValue("timeIntersitial");
    // Both a refused file and a left-out entry must leave the key undefined, not defined with some
    // fallback text.
    EXPECT_EQ(v.defined(), c.served != nullptr);
    if (c.served) EXPECT_EQ(v.StringValue(), c.served);
  }
  // A syntax error names the place.
  testing_support::TestEngine fresh;
  // The text is 21 characters long, so column 22 is the place just past its end, where the closing
  // brace is missing.
  EXPECT_FALSE(RemoteConfigService::LoadServerValues(R"({"timeIntersitial": 1)", "remote.json"));
  EXPECT_TRUE(engine::Log::Contains("remote.json:1:22: JSON syntax error"));
}

}  // namespace

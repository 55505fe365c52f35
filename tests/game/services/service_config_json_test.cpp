// The services' configuration file: what a good one sets (the cross-promotion apps in the file's order),
// and one clear error for each bad one, with the built-in values kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/services/ServiceConfig.h"

namespace {

namespace fs = std::filesystem;

// Writes JSON texts to a temporary services.json, loads them into the static ServiceConfig and
// checks its getters or the reason given for a refusal. ServiceConfig outlives a single test, so
// it is reset both before and after each one. The built-in hosts can therefore be read at the
// start of a test and compared after every failed load.
class ServiceConfigReading : public ::testing::Test {
 protected:
  void SetUp() override { ServiceConfig::Reset(); }
  void TearDown() override {
    ServiceConfig::Reset();
    fs::remove_all(dir_);
  }
  fs::path Write(const std::string& text) {
    fs::create_directories(dir_);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is handed to Load. Opening it also empties the file, so a short case
    // leaves no tail of a longer one.
    std::ofstream(dir_ / "services.json", std::ios::binary) << text;
    return dir_ / "services.json";
  }
  // The process id keeps test processes running at the same time out of each other's directory.
  fs::path dir_ = fs::temp_directory_path() / ("service_config_json_test_" + std::to_string(::getpid()));
};

TEST_F(ServiceConfigReading, AGoodFileSetsHostsAndAppsInItsOrder) {
  std::string why;
  ASSERT_TRUE(ServiceConfig::Load(Write(R"({"timeHosts": ["b.test", "http://127.0.0.1:9/date"],
      "crossPromotion": {"icon": {"com.z": ["https://x.test/z.png"], "com.a": ["https://x.test/a.png"]},
                         "storeAppDetails": "https://store.test/details"}})"), why)) << why;
  EXPECT_EQ(ServiceConfig::timeHosts(), (std::vector<std::string>{"b.test", "http://127.0.0.1:9/date"}));
  // com.z stays ahead of com.a, so the apps are not sorted by name, and the spaces of the source
  // text are gone.
  EXPECT_EQ(ServiceConfig::crossIconConfig(), R"({"com.z":["https://x.test/z.png"],"com.a":["https://x.test/a.png"]})");
  // The file has no "video" entry, which reads as an empty object and is no error.
  EXPECT_EQ(ServiceConfig::crossVideoConfig(), "{}");
  EXPECT_EQ(ServiceConfig::storeAppDetailsUrl(), "https://store.test/details");
}

TEST_F(ServiceConfigReading, EachBadFileGivesOneErrorAndKeepsTheBuiltInValues) {
  const std::vector<std::string> builtIn = ServiceConfig::timeHosts();
  struct Case {
    const char* name;
    std::string text;
    const char* why;
  };
  // Each expected text is only a fragment of the message. The broken case has 23 characters, so
  // the error sits at column 24, just past the end. The nested case opens 300 arrays inside an
  // object, over the limit of 256, and the huge one has 1100000 bytes against 1048576.
  const Case cases[] = {
      {"broken", R"({"timeHosts": ["a.test")", "services.json:1:24: JSON syntax error"},
      {"nested too deep", "{\"x\": " + std::string(300, '['), "nested deeper than 256 levels"},
      {"not an object", "[1, 2]", "not a JSON object"},
      {"hosts not a list", R"({"timeHosts": "a.test"})", "\"timeHosts\" must be a list of host names"},
      {"an empty host", R"({"timeHosts": ["a.test", ""]})", "holds something that is not a host name"},
      {"apps not an object", R"({"crossPromotion": {"video": []}})", "\"crossPromotion\".\"video\" must be an object"},
      {"store not text", R"({"crossPromotion": {"storeAppDetails": 7}})", "must be an address"},
      {"huge", std::string(1100000, ' '), "larger than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    EXPECT_FALSE(ServiceConfig::Load(Write(c.text), why));
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    EXPECT_EQ(ServiceConfig::timeHosts(), builtIn);
  }
  std::string why;
  // Nothing writes missing.json, so this reaches the failure to open the file, not a parsing
  // error.
  EXPECT_FALSE(ServiceConfig::Load(dir_ / "missing.json", why));
  EXPECT_NE(why.find("cannot open the service configuration"), std::string::npos) << why;
}

}  // namespace

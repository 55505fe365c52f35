// The service configuration file: the app's package id and the menus' outside pages beside the
// hosts, and one clear error for a file of the wrong shape, with the built-in values kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/services/ServiceConfig.h"

namespace service_config_test {
namespace {

namespace fs = std::filesystem;

// Loads service configuration texts from a temporary file and checks the package id, the named
// links and the store page address built from them. One test reads the shipped file instead, so it
// also guards the game's real data. Each test ends by resetting the static ServiceConfig. Within a
// test the loaded values stay, which is what lets the last one prove that a refused file changes
// nothing.
class ServiceConfigFile : public ::testing::Test {
 protected:
  void TearDown() override {
    ServiceConfig::Reset();
    // The shipped-file test never creates this file. Removing a missing path just returns false,
    // so that is no failure.
    fs::remove(file);
  }
  bool Load(const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
    // Clearing the message keeps the text of an earlier case from satisfying the next check.
    error.clear();
    return ServiceConfig::Load(file, error);
  }
  fs::path file = fs::temp_directory_path() / ("service_config_test_" + std::to_string(::getpid()) + ".json");
  std::string error;
};

TEST_F(ServiceConfigFile, ShippedFileNamesThePackageAndEveryPageTheMenusOpen) {
  // Calls ServiceConfig directly, because the fixture's Load would write its argument out as file
  // content. The path is joined from neighbouring literals, so GAME_ASSETS_DIR must be a string
  // literal.
  ASSERT_TRUE(ServiceConfig::Load(GAME_ASSETS_DIR "/config/services.json", error)) << error;
  EXPECT_FALSE(ServiceConfig::packageId().empty());
  for (const char* page : {"otherGamePackage", "developerPage", "videoChannel", "socialPage", "privacyPolicy"})
    EXPECT_FALSE(ServiceConfig::link(page).empty()) << page;
  // An unknown link name gives empty text, which is why the loop above checks that each page is
  // not empty.
  EXPECT_EQ(ServiceConfig::link("nothing"), "");
}

TEST_F(ServiceConfigFile, StorePageCarriesThePackageAsOneQueryValue) {
  struct Case {
    const char* details;
    const char* package;
    const char* page;
  };
  // The id is joined with "?" or, when the address already has a query as in "?hl=en", with "&".
  // Reserved characters are percent-encoded, so "x&y=1 #z" becomes x%26y%3D1%20%23z and cannot add
  // a parameter or a fragment. Dots and underscores stay as they are.
  const Case cases[] = {
      {"https://store.example/details", "com.a.b_c", "https://store.example/details?id=com.a.b_c"},
      {"market://details?hl=en", "com.a", "market://details?hl=en&id=com.a"},
      {"https://s/d", "x&y=1 #z", "https://s/d?id=x%26y%3D1%20%23z"},
      {"https://s/d", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.package);
    // The raw text stops inside an open JSON string. The address fills it, and the last piece
    // closes the string and both objects.
    ASSERT_TRUE(Load(std::string(R"({"crossPromotion": {"storeAppDetails": ")") + c.details + "\"}}")) << error;
    EXPECT_EQ(ServiceConfig::StorePage(c.package), c.page);
  }
}

TEST(OutsideLinks, OnlyWebAndStorePagesOpen) {
  struct Case {
    const char* url;
    bool opens;
  };
  const Case cases[] = {
      {"https://www.example.com/page?x=1", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM/", true},  // a scheme reads in any case
      {"market://details?id=com.a", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"data:text/html,<b>hi</b>", false},
      {"intent://scan/#Intent;scheme=zxing;end", false},
      {"ftp://example.com/file", false},
      {"content://contacts/people/1", false},
      {"https:", false},
      {"https://", false},
      {"https:example.com", false},
      {"market:details?id=com.a", false},
      {" https://example.com", false},  // not the scheme it seems
      {"https://example.com/a b", false},
      {"https://example.com/\n", false},
      {"example.com", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::string why;
    EXPECT_EQ(ServiceConfig::CanOpen(c.url, why), c.opens);
    EXPECT_EQ(why.empty(), c.opens) << why;
  }
}

TEST_F(ServiceConfigFile, AWronglyShapedEntryIsOneErrorAndChangesNothing) {
  // Loads values of its own first, so the checks below show that a failed load keeps the last good
  // file and does not fall back to the built-in values.
  ASSERT_TRUE(Load(R"({"packageId": "com.kept", "links": {"privacyPolicy": "https://kept"}})")) << error;
  struct Case {
    const char* text;
    const char* says;
  };
  // The last case pairs well-formed links with a bad packageId: one wrong entry refuses the whole
  // file, and the earlier privacyPolicy link must still be there.
  const Case cases[] = {
      {R"({"packageId": 5})", "\"packageId\" must be"},
      {R"({"packageId": ""})", "\"packageId\" must be"},
      {R"({"links": ["https://a"]})", "\"links\" must be an object"},
      {R"({"links": {"privacyPolicy": 1}})", "\"links\".\"privacyPolicy\" must be an address"},
      {R"({"links": {"a": "x"}, "packageId": null})", "\"packageId\" must be"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(Load(c.text));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_NE(error.find(file.string()), std::string::npos) << "names the file";
    EXPECT_EQ(ServiceConfig::packageId(), "com.kept");
    EXPECT_EQ(ServiceConfig::link("privacyPolicy"), "https://kept");
  }
}

}  // namespace
}  // namespace service_config_test

// Cross-promotion: the rotation by day and by click, its stored state checked against the
// configuration, broken and oversized configurations, picture and video downloads with the cache,
// and the cache's file names.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "LoopbackHttpServer.h"
#include "TestEngine.h"
#include "engine/device/Device.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RgbaImage.h"
#include "engine/services/JavaBridge.h"
#include "game/services/CrossPromotionController.h"
#include "game/services/CrossPromotionManager.h"
#include "engine/render/VideoPlayer.h"
#include "engine/ui/Image.h"
#include "game/services/MyTime.h"
#include "game/services/ServiceConfig.h"
#include "game/services/ServiceTypes.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;
using Orbelt::CrossPromotion::CrossPromotionManager;
using testing_support::HttpAnswer;
using testing_support::LoopbackHttpServer;
using CrossInfo = CrossPromotionManager::CrossInfo;

// A 2 x 1 PNG made with the engine's own writer.
std::string TinyPng() {
  // Two pixels wide and one high, so a test can recognise the decoded picture by its width. The
  // writer only writes to a path, hence the detour through a temporary file.
  engine::RgbaImage img(2, 1);
  img.Set(0, 0, {1, 0, 0, 1});
  fs::path p = fs::temp_directory_path() / "cross_tiny.png";
  std::string why;
  engine::WritePng(p, img, why);
  std::ifstream in(p, std::ios::binary);
  // The empty braces are the end-of-stream iterator, so this reads the whole file.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test gets empty preferences and its own empty data folder, removed again afterwards. The
// process id in the folder's name keeps test programs that run side by side out of each other's
// cache.
class CrossPromotion : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::DeleteAll();
    ServiceConfig::Reset();
    RegisterServiceComponents();
    data = fs::temp_directory_path() / ("cross_test_" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    // Set before a manager exists, so that its cache lands in the test folder and not in a real
    // data path.
    engine::Application::SetPersistentDataPath(data);
  }
  void TearDown() override {
    Prefs::DeleteAll();
    fs::remove_all(data);
  }
  // A manager with these configurations; newDay as the trusted clock decided it.
  CrossPromotionManager* Make(const std::string& icon, const std::string& video, const std::string& banner,
                              bool newDay = false) {
    // The clock object is made only when a new day is wanted; without it the manager sees an
    // ordinary start on the same day.
    if (newDay) {
      auto* clock = t.engine.CreateGameObject("MyTime")->AddComponent<MyTime>();
      clock->isFirstLoginNewDay = true;
    }
    auto* o = t.engine.CreateGameObject("Cross");
    // The object stays inactive while the component is added and filled, so the manager first
    // becomes active with all three configurations in place. SetUp is left to the caller.
    o->SetActive(false);
    auto* m = o->AddComponent<CrossPromotionManager>();
    m->iconConfigStr = icon;
    m->videoConfigStr = video;
    m->bannerConfigStr = banner;
    o->SetActive(true);
    return m;
  }
  // Downloads take real time while their results are handled in frames, so the loop alternates one
  // frame with a short sleep. The limit is wall time, not game time, and the condition is asked
  // once more at the end so that a result from the last frame still counts.
  bool WaitFor(const std::function<bool()>& done, double wallSeconds = 5) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done() && std::chrono::steady_clock::now() < end) {
      t.Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  testing_support::TestEngine t;
  fs::path data;
};

// The order in the text is the order of rotation: com.a is app 0 with two videos, com.b is app 1
// with one.
const char* kTwoApps = R"({"com.a": ["https://x.test/a1.mp4", "https://x.test/a2.mp4"], "com.b": ["https://x.test/b1.mp4"]})";

// One run of the app a day: the video rotation on each.
TEST_F(CrossPromotion, ADayShowsTheNextMediumAClickTheNextApp) {
  struct Step {
    bool newDay;
    bool click;  // after set-up
    const char* app;
    int content;
  };
  // The steps build on each other. In the sixth, the stored com.a/0 first moves to com.a/1 for the
  // new day; the click then leaves the app at once and gives com.b/0. In the seventh, the start
  // keeps com.b/0 and the click wraps round to com.a/0.
  const Step steps[] = {
      {true, false, "com.a", 0},   // first set-up
      {true, false, "com.a", 1},   // the next day: the app's next video
      {true, false, "com.b", 0},   // the day after: the next app
      {true, false, "com.a", 0},   // and round again
      {false, false, "com.a", 0},  // a start on the same day keeps it
      {true, true, "com.b", 0},    // the next day A/1, then a click: the next app
      {false, true, "com.a", 0},   // a click on the last app: the first
  };
  // A new engine for each step stands for a restart of the app. The preferences are not cleared in
  // between, so the stored state is all that carries the rotation over.
  for (const Step& s : steps) {
    testing_support::TestEngine run;
    RegisterServiceComponents();
    // Has to exist before SetUp, which is where the rotation moves on for a new day.
    if (s.newDay) run.engine.CreateGameObject("MyTime")->AddComponent<MyTime>()->isFirstLoginNewDay = true;
    auto* o = run.engine.CreateGameObject("Cross");
    o->SetActive(false);
    auto* m = o->AddComponent<CrossPromotionManager>();
    m->videoConfigStr = kTwoApps;
    o->SetActive(true);
    m->SetUp();
    if (s.click) m->NextCrossVideoByClick();
    EXPECT_EQ(m->GetCurrentCrossAppByVideo(), s.app);
    EXPECT_EQ(m->CurrentCrossVideoInfo.indexContent, s.content);
    // Whatever moved the rotation, day or click, must already have been saved, or the next start
    // would repeat a step.
    auto stored = CrossInfo::FromJson(Prefs::GetString("CrossVideoInfo"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, m->CurrentCrossVideoInfo);
  }
}

TEST_F(CrossPromotion, TheStoredStateIsWrittenAsSixMembersInOrder) {
  auto* m = Make("{}", kTwoApps, "{}");
  m->SetUp();
  // Compared as text, so the order of the members and the absence of spaces matter too. countCross
  // is the number of apps, 2, and countContent the number of media of the current app, also 2 for
  // com.a.
  EXPECT_EQ(Prefs::GetString("CrossVideoInfo"),
            R"({"crossApp":"com.a","indexContent":0,"indexCross":0,"contentUrl":"https://x.test/a1.mp4","countCross":2,"countContent":2})");
  EXPECT_EQ(m->GetVideoURL(), "https://x.test/a1.mp4");
  EXPECT_FALSE(Prefs::HasKey("CrossIconInfo"));  // an empty map rotates nothing
  EXPECT_EQ(m->GetIconURL(), "");
}

TEST_F(CrossPromotion, AStoredStateThatNoLongerFitsStartsAnew) {
  struct Case {
    const char* name;
    const char* stored;
  };
  // Each state fails one comparison with kTwoApps or cannot be read at all. Place 1 belongs to
  // com.b, not com.z; com.b has a single video, so medium 4 is past its end; medium 1 of com.a is
  // a2.mp4, not the old address. The negative index has to be caught before it is used to reach
  // into a list.
  const Case cases[] = {
      {"more apps than now", R"({"crossApp":"com.c","indexContent":0,"indexCross":2,"contentUrl":"u","countCross":3,"countContent":1})"},
      {"another app at that place", R"({"crossApp":"com.z","indexContent":0,"indexCross":1,"contentUrl":"https://x.test/b1.mp4","countCross":2,"countContent":1})"},
      {"a medium past the end", R"({"crossApp":"com.b","indexContent":4,"indexCross":1,"contentUrl":"https://x.test/b1.mp4","countCross":2,"countContent":5})"},
      {"another address", R"({"crossApp":"com.a","indexContent":1,"indexCross":0,"contentUrl":"https://old.test/x.mp4","countCross":2,"countContent":2})"},
      {"negative index", R"({"crossApp":"com.a","indexContent":-1,"indexCross":0,"contentUrl":"https://x.test/a1.mp4","countCross":2,"countContent":2})"},
      {"not JSON", "{crossApp: com.a"},
      {"wrong types", R"({"crossApp":1,"indexContent":"0","indexCross":0,"contentUrl":"u","countCross":2,"countContent":2})"},
      {"a member missing", R"({"crossApp":"com.a","indexContent":0,"indexCross":0,"countCross":2,"countContent":2})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs::SetString("CrossVideoInfo", c.stored);
    engine::Log::ClearCaptured();
    testing_support::TestEngine run;
    RegisterServiceComponents();
    // With a new day, an accepted state would move on: com.a/1 would become com.b/0. A rejected
    // one starts at com.a/0 and is not advanced on top of that.
    run.engine.CreateGameObject("MyTime")->AddComponent<MyTime>()->isFirstLoginNewDay = true;
    auto* m = run.engine.CreateGameObject("Cross")->AddComponent<CrossPromotionManager>();
    m->videoConfigStr = kTwoApps;
    m->SetUp();
    EXPECT_EQ(m->GetCurrentCrossAppByVideo(), "com.a");
    EXPECT_EQ(m->CurrentCrossVideoInfo.indexContent, 0);
    EXPECT_EQ(engine::Log::Count("CrossPromotion: the stored video rotation"), 1u);
  }
}

TEST_F(CrossPromotion, BadConfigurationsPromoteNothingWithOneError) {
  // 70000 characters in one address push the text over the 65536-byte limit although its JSON is
  // valid.
  std::string huge = "{\"com.a\": [\"" + std::string(70000, 'x') + "\"]}";
  std::string many = "{";
  // Builds app0 to app100, which is 101 entries and so one more than allowed. The comma goes
  // before every entry but the first.
  for (int i = 0; i < 101; ++i) many += (i ? "," : "") + std::string("\"app") + std::to_string(i) + "\": [\"u\"]";
  many += "}";
  struct Case {
    const char* name;
    std::string config;
    const char* why;
  };
  // The broken text is 11 characters long, so its error is reported at column 12, just past the
  // end. 300 opening brackets go beyond the 256 levels the parser accepts, so it gives up with an
  // error and does not recurse further.
  const Case cases[] = {
      {"broken", "{\"com.a\": [", "configuration:1:12: JSON syntax error"},
      {"nested too deep", "{\"com.a\": " + std::string(300, '['), "nested deeper than 256 levels"},
      {"a list", "[\"https://x.test/a.mp4\"]", "not a JSON object"},
      {"media not a list", R"({"com.a": "https://x.test/a.mp4"})", "are not a list"},
      {"a medium not text", R"({"com.a": [1]})", "is not an address"},
      {"huge", huge, "larger than 65536 bytes"},
      {"too many apps", many, "more than 100 apps"},
      {"empty id", R"({"": ["u"]})", "an app without a package id"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Log::ClearCaptured();
    std::string why;
    EXPECT_FALSE(CrossPromotionManager::ParseConfig(c.config, why));
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
  // Two of the three are unusable and each reports its own error once; the empty banner map is
  // valid and stays silent. SetUp still completes, and the addresses read as empty.
  auto* m = Make("{\"com.a\": [", "[]", "{}");
  engine::Log::ClearCaptured();
  m->SetUp();
  EXPECT_EQ(engine::Log::Count("CrossPromotion: the icon configuration is unusable"), 1u);
  EXPECT_EQ(engine::Log::Count("CrossPromotion: the video configuration is unusable"), 1u);
  EXPECT_EQ(m->GetIconURL(), "");
  // Apps without media are left out; path-like ids are only names.
  std::string why;
  // com.empty is dropped, so the result has one entry. The other id is kept unchanged, since no
  // file name is made from it.
  auto map = CrossPromotionManager::ParseConfig(R"({"../../etc": ["https://x.test/p.png"], "com.empty": []})", why);
  ASSERT_TRUE(map);
  ASSERT_EQ(map->size(), 1u);
  EXPECT_EQ((*map)[0].first, "../../etc");
}

TEST_F(CrossPromotion, CacheFileNames) {
  struct Case {
    const char* url;
    const char* extension;  // nullptr: no file
  };
  // The extension comes from the last part of the path, without the query and in lower case.
  // Percent signs are not decoded, so %2f does not split the name. An overlong extension is left
  // off but the file still gets a name; a last part that is empty, "." or ".." gives none, and
  // neither does an address without a host.
  const Case cases[] = {
      {"https://x.test/v/promo.mp4", ".mp4"},
      {"https://x.test/v/promo.MP4?sig=1", ".mp4"},
      {"https://x.test/v/promo", ""},
      {"https://x.test/v/..%2f..%2fprefs.db", ".db"},
      {"https://x.test/v/evil.mp4%00.sh", ".sh"},
      {"https://x.test/v/a.verylongext", ""},
      {"https://x.test/v/../../prefs.db", ".db"},
      {"https://x.test/v/", nullptr},
      {"https://x.test/v/.", nullptr},
      {"https://x.test/v/..", nullptr},
      {"https://x.test", nullptr},
      {"promo.mp4", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto name = CrossPromotionManager::CacheFileName(c.url);
    if (!c.extension) {
      EXPECT_FALSE(name);
      continue;
    }
    ASSERT_TRUE(name);
    EXPECT_EQ(name->find('/'), std::string::npos);
    // The base is always 16 characters, whatever the address: promo.mp4 gives 16 + 4 = 20.
    EXPECT_EQ(name->size(), 16 + std::string(c.extension).size());
    EXPECT_TRUE(name->ends_with(c.extension));
    // The name is a single path component, so joining it to the cache folder cannot lead out of
    // that folder.
    EXPECT_EQ(fs::path(*name).filename().string(), *name);
  }
  // The last part is the same in both, so the name must depend on more of the address, or one
  // app's video would be served for another's.
  EXPECT_NE(*CrossPromotionManager::CacheFileName("https://x.test/a/promo.mp4"),
            *CrossPromotionManager::CacheFileName("https://x.test/b/promo.mp4"));
}

// Adds a local server to the fixture, so the downloads run over real HTTP without leaving the
// machine. It is running before SetUp and the tests ask it for full addresses through Url.
class CrossDownloads : public CrossPromotion {
 protected:
  // Answers are chosen by path alone, and an unknown path gets 404. The prefs.db case matches by
  // ending, so it holds whether or not the dots in the path were resolved before the request was
  // sent.
  static HttpAnswer Route(const std::string& path) {
    HttpAnswer a;
    if (path == "/icon.png") a.body = TinyPng();
    else if (path == "/video.mp4" || path.ends_with("prefs.db")) a.body = "video bytes";
    else if (path == "/text") a.body = "some text";
    else if (path == "/notapicture.png") a.body = "<html>";
    else a.status = 404;
    return a;
  }
  LoopbackHttpServer server{Route};
};

TEST_F(CrossDownloads, PicturesAtSetUp) {
  std::string icons = "{\"com.a\": [\"" + server.Url("/icon.png") + "\"]}";
  std::string banners = "{\"com.a\": [\"" + server.Url("/missing.png") + "\"]}";
  auto* m = Make(icons, "{}", banners);
  m->SetUp();
  ASSERT_TRUE(WaitFor([&] { return m->appIcon != nullptr; }));
  EXPECT_EQ(m->appIcon->width, 2);
  // The failure names what was fetched and from where.
  const std::string failed = "CrossPromotion: cannot fetch the banner picture " + server.Url("/missing.png") + ": HTTP/1.1 404";
  EXPECT_TRUE(WaitFor([&] { return engine::Log::Contains(failed); })) << failed;
  EXPECT_FALSE(m->appBanner);

  std::shared_ptr<engine::RgbaImage> got;
  bool called = false;
  m->GetImage(server.Url("/notapicture.png"), [&](auto p) { called = true; });
  EXPECT_TRUE(WaitFor([&] { return engine::Log::Contains("is no picture"); }));
  EXPECT_FALSE(called);
  std::string text;
  m->GetText(server.Url("/text"), [&](std::string s) { text = s; });
  EXPECT_TRUE(WaitFor([&] { return !text.empty(); }));
  EXPECT_EQ(text, "some text");
}

TEST_F(CrossDownloads, VideosAreCachedInTheirFolderAndPlayedFromThere) {
  auto* m = Make("{}", "{}", "{}");
  std::string path;
  m->GetVideo(server.Url("/video.mp4"), [&](std::string p) { path = p; });
  ASSERT_TRUE(WaitFor([&] { return !path.empty(); }));
  EXPECT_EQ(fs::path(path).parent_path(), CrossPromotionManager::CacheFolder());
  EXPECT_TRUE(path.ends_with(".mp4"));
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "video bytes");
  int requests = server.requests();

  std::string again;
  m->GetVideo(server.Url("/video.mp4"), [&](std::string p) { again = p; });
  EXPECT_EQ(again, path);  // a cache hit answers at once, without a download
  EXPECT_EQ(server.requests(), requests);

  // A path-like address stays inside the cache folder; no temporary file is left.
  std::string inside;
  m->GetVideo(server.Url("/v/../../prefs.db"), [&](std::string p) { inside = p; });
  ASSERT_TRUE(WaitFor([&] { return !inside.empty(); }));
  EXPECT_EQ(fs::path(inside).parent_path(), CrossPromotionManager::CacheFolder());
  EXPECT_FALSE(fs::exists(data / "prefs.db"));
  for (auto& e : fs::directory_iterator(CrossPromotionManager::CacheFolder()))
    EXPECT_EQ(e.path().filename().string().find(".part-"), std::string::npos);

  // A failed download and an address that names no file: no callback, one error each.
  bool called = false;
  m->GetVideo(server.Url("/gone.mp4"), [&](std::string) { called = true; });
  m->GetVideo(server.Url("/v/.."), [&](std::string) { called = true; });
  const std::string failed = "CrossPromotion: cannot fetch the video " + server.Url("/gone.mp4") + ": HTTP/1.1 404";
  EXPECT_TRUE(WaitFor([&] { return engine::Log::Contains(failed); })) << failed;
  EXPECT_TRUE(engine::Log::Contains("names no file"));
  EXPECT_FALSE(called);
}

TEST_F(CrossPromotion, StorePageAndInstalledApps) {
  // The id holds characters with a meaning in a query. Unescaped, the & would end the id and start
  // a second parameter; as %26 and %3D they remain part of one value.
  auto* m = Make("{}", R"({"com.a&x=1": ["https://x.test/a.mp4"]})", "{}");
  m->SetUp();
  EXPECT_EQ(m->GetCurrentUrlStoreCrossAppByVideo(), "https://play.google.com/store/apps/details?id=com.a%26x%3D1");
  engine::JavaBridge::SetInstalledPackages({"com.installed"});
  EXPECT_TRUE(CrossPromotionManager::CheckAppInstallation("com.installed"));
  EXPECT_FALSE(CrossPromotionManager::CheckAppInstallation("com.other"));
}

TEST_F(CrossPromotion, SwitchesAreOnOnlyAtOne) {
  auto* m = Make("{}", "{}", "{}");
  EXPECT_FALSE(m->EnableVideoOnStart());
  // Any value but 1 means off, so 2 is not read as true. The setters write 1 for on.
  Prefs::SetInt("EnableVideoOnStart", 2);
  EXPECT_FALSE(m->EnableVideoOnStart());
  m->SetEnableBannerOnEndGame(true);
  EXPECT_EQ(Prefs::GetInt("EnableBannerOnEndGame", 0), 1);
  m->SetEnableVideoOnEndgame(true);
  EXPECT_EQ(Prefs::GetInt("EnableVideoOnEndgame", 0), 1);
}

TEST_F(CrossPromotion, ASecondManagerGoes) {
  auto* first = Make("{}", "{}", "{}");
  auto* o = t.engine.CreateGameObject("Other");
  // Taken before the component is added, since the duplicate destroys the object it sits on.
  engine::Ref<engine::GameObject> ref(o);
  o->AddComponent<CrossPromotionManager>();
  t.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(engine::Log::Contains("Destroy Cross"));
  EXPECT_EQ(CrossPromotionManager::instance.get(), first);
}

// A screen with the two video panels and a settings banner.
struct Screen {
  // Only the two players and the banner are given to the controller; the panels it shows and hides
  // are the players' parents, so that nesting has to stay. The root is inactive while the
  // references are set, so the controller does not wake up without them, and it starts in the
  // first frame after the constructor.
  explicit Screen(engine::Engine& e) {
    auto* root = e.CreateGameObject("Canvas");
    startPanel = e.CreateGameObject("StartVideo", &root->transform());
    endPanel = e.CreateGameObject("EndVideo", &root->transform());
    start = e.CreateGameObject("Player", &startPanel->transform())->AddComponent<engine::VideoPlayer>();
    end = e.CreateGameObject("Player", &endPanel->transform())->AddComponent<engine::VideoPlayer>();
    banner = e.CreateGameObject("Banner", &root->transform())->AddComponent<engine::Image>();
    banner->gameObject().SetActive(false);
    root->SetActive(false);
    controller = root->AddComponent<Orbelt::CrossPromotion::CrossPromotionController>();
    controller->videoPlayer = start;
    controller->videoPlayerEndGame = end;
    controller->sprBannerSetting = banner;
    root->SetActive(true);
  }
  engine::GameObject *startPanel, *endPanel;
  engine::VideoPlayer *start, *end;
  engine::Image* banner;
  Orbelt::CrossPromotion::CrossPromotionController* controller;
};

TEST_F(CrossPromotion, TheControllerWithEverythingOffOnlyHidesItsPanels) {
  auto* m = Make("{}", kTwoApps, "{}");
  // A video is ready to be shown, so it is the switches, not a lack of media, that keep everything
  // off below.
  m->SetUp();
  Screen s(t.engine);
  t.Frames(1);
  EXPECT_FALSE(s.startPanel->activeSelf());
  EXPECT_FALSE(s.endPanel->activeSelf());
  EXPECT_FALSE(s.start->isPlaying());
  // Direct calls must respect the switches as well, not only the automatic show at the start.
  s.controller->ShowVideoEndGame();
  s.controller->ShowBannerInSettings();
  EXPECT_FALSE(s.endPanel->activeSelf());
  EXPECT_FALSE(s.banner->gameObject().activeSelf());
}

TEST_F(CrossPromotion, TheControllerPlaysAndShowsWhenSwitchedOn) {
  auto* m = Make("{}", kTwoApps, "{}");
  m->SetUp();
  // The general switch and the one for the place are both on here. They are set before the first
  // frame, because the controller decides at its start whether to play the opening video.
  m->EnableCrossPromotion = true;
  m->SetEnableVideoOnStart(true);
  m->SetEnableVideoOnEndgame(true);
  m->SetEnableBannerOnSetting(true);
  Screen s(t.engine);
  t.Frames(1);
  EXPECT_TRUE(s.startPanel->activeSelf());
  EXPECT_TRUE(s.start->isPlaying());
  // The first set-up chose com.a/0, and the player gets the web address itself here, not a cached
  // file.
  EXPECT_EQ(s.start->url, "https://x.test/a1.mp4");
  EXPECT_TRUE(engine::Log::Contains("Video"));
  // Closing hides the opening panel only; the end-game video has its own player and panel and can
  // still be shown.
  s.controller->PressedCloseVideoMain();
  EXPECT_FALSE(s.startPanel->activeSelf());
  s.controller->ShowVideoEndGame();
  EXPECT_TRUE(s.end->isPlaying());

  s.controller->ShowBannerInSettings();  // no picture yet
  EXPECT_TRUE(engine::Log::Contains("No Banner Cross"));
  EXPECT_FALSE(s.banner->gameObject().activeSelf());
  // Put in by hand in place of a finished download. The second call then finds it and turns the
  // banner object on.
  m->appBanner = std::make_shared<engine::RgbaImage>(4, 2);
  s.controller->ShowBannerInSettings();
  EXPECT_TRUE(s.banner->gameObject().activeSelf());
  // The image refers to its sprite by name; this prefix marks a picture made while running, as
  // opposed to one from the game's own assets.
  EXPECT_TRUE(s.banner->sprite.starts_with("runtime:"));

  // A second SetUp with an empty map must also forget the video chosen before, or ShowVideo would
  // go on playing a1.mp4.
  m->videoConfigStr = "{}";
  m->SetUp();
  s.controller->ShowVideo();
  EXPECT_TRUE(engine::Log::Contains("No Video"));
  EXPECT_FALSE(s.startPanel->activeSelf());
}

}  // namespace

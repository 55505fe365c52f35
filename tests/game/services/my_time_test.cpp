// The trusted clock: the anchor (device or web), the first login of the day and of the week, the
// retention count across restarts, clock moves and UTC offsets, failing time hosts, and the
// re-sync on return from the background.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <optional>
#include <thread>

#include "LoopbackHttpServer.h"
#include "TestEngine.h"
#include "engine/core/Time.h"
#include "engine/device/Clock.h"
#include "engine/net/HttpDate.h"
#include "engine/net/Network.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/BridgeController.h"
#include "game/services/ConnectInternetManager.h"
#include "game/services/MyTime.h"
#include "game/services/ServiceConfig.h"
#include "game/services/ServiceTypes.h"

namespace {

using engine::Prefs;
using testing_support::HttpAnswer;
using testing_support::LoopbackHttpServer;

// One run of the app: an engine, the facade with analytics, and the trusted clock.
struct AppRun {
  // `budget`: the real seconds the start-up gives the web time (none: the game's own). Tests about the
  // order of the hosts give a long one, so that a slow machine's loopback answers are not cut off.
  explicit AppRun(const std::string& clock, bool web = false, bool checkPassed = true,
                  std::optional<float> budget = std::nullopt) {
    RegisterServiceComponents();
    engine::Clock::SetFixed(clock, true);
    auto* root = t.engine.CreateGameObject("Services");
    analytics = root->AddComponent<AnalyticsManager>();
    facade = root->AddComponent<Orbelt::Bridge::BridgeController>();
    facade->analytics = analytics;
    facade->isCheckAppServices = checkPassed;
    auto* timeObj = t.engine.CreateGameObject("MyTime");
    timeObj->SetActive(false);
    time = timeObj->AddComponent<MyTime>();
    time->isAllowGetTimeOnline = web;
    if (budget) time->webTimeBudget = *budget;
    timeObj->SetActive(true);
  }
  // Frames (with a real pause for loopback answers) until the start-up is over.
  bool Finish(int maxFrames = 3000) {
    for (int i = 0; i < maxFrames && !time->isDoneStart; ++i) {
      t.Frames(1);
      if (time->isAllowGetTimeOnline) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return time->isDoneStart;
  }
  std::vector<std::string> retentTypes() const {
    std::vector<std::string> out;
    for (auto& [k, v] : analytics->sentUserProperties())
      if (k == "retent_type") out.push_back(v);
    return out;
  }

  testing_support::TestEngine t;
  // These three point into objects owned by the engine above and are valid only as long as it is.
  AnalyticsManager* analytics = nullptr;
  Orbelt::Bridge::BridgeController* facade = nullptr;
  MyTime* time = nullptr;
};

class TrustedTime : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::DeleteAll();
    // The time hosts are shared by all tests, so a list set by one would otherwise reach the next.
    ServiceConfig::Reset();
  }
  void TearDown() override {
    Prefs::DeleteAll();
    ServiceConfig::Reset();
  }
};

TEST_F(TrustedTime, FirstStartEver) {
  AppRun run("2026-12-23T10:15:30+07:00");  // a Wednesday
  ASSERT_TRUE(run.Finish());
  // The offset of the very first start is stored, and later offsets are measured against it.
  EXPECT_EQ(Prefs::GetString("timeZone"), "+07:00");
  EXPECT_TRUE(run.time->isFirstLoginNewDay);
  EXPECT_TRUE(run.time->isFirstLoginNewWeek);
  EXPECT_EQ(Prefs::GetInt("retention", -1), 0);
  EXPECT_EQ(run.retentTypes(), std::vector<std::string>{"0"});
  // The week mark is cut back to midnight, while the two day marks below keep the time of day.
  // That is why a start later on the same Sunday is still in the same week.
  EXPECT_EQ(Prefs::GetString("FirstLoginWeek"), "23/12/2026 00:00:00");
  EXPECT_EQ(Prefs::GetString("FirstLoginDay"), "23/12/2026 10:15:30");
  EXPECT_EQ(Prefs::GetString("FirstLoginGameDay"), "23/12/2026 10:15:30");
  EXPECT_FALSE(run.time->isCheckedTimeOnline);
  // Then the connectivity monitor.
  ASSERT_TRUE(Quorvyn::ConnectInternetManager::instance);
  EXPECT_EQ(Quorvyn::ConnectInternetManager::instance->gameObject().name, "Connect Internet Manager");
}

TEST_F(TrustedTime, WaitsForTheServicesCheck) {
  AppRun run("2026-12-23T10:15:30+07:00", false, false);
  // Far more frames than a start needs with the web off, so only the services check can be holding
  // it.
  run.t.Frames(120);
  EXPECT_FALSE(run.time->isDoneStart);
  // Nothing may be written while waiting; a day stored early would be missing the rest of the
  // decision.
  EXPECT_FALSE(Prefs::HasKey("FirstLoginDay"));
  EXPECT_FALSE(Quorvyn::ConnectInternetManager::instance);
  run.facade->isCheckAppServices = true;
  // The check is polled, so setting the flag is enough and two frames finish the start.
  run.t.Frames(2);
  EXPECT_TRUE(run.time->isDoneStart);
  EXPECT_TRUE(Quorvyn::ConnectInternetManager::instance);
}

// Restarts on the same settings: each later start's clock, and what it decides.
TEST_F(TrustedTime, DayWeekAndRetentionAcrossRestarts) {
  // One start and what it must decide, given what the earlier starts of its story stored.
  struct Start {
    const char* clock;
    bool newDay, newWeek;
    int retention;  // stored afterwards
    const char* retentType;  // sent this start, "" for none
  };
  struct Story {
    const char* name;
    std::vector<Start> starts;
  };
  // Retention is the time since the first game day, in days rounded up: 23 hours give 1, 25 hours
  // give 2, and exactly seven days give 7. It is counted only on a new day. In the last story only
  // half an hour really passes, but the local date moves from the 23rd to the 24th, so the start
  // is a new day.
  const Story stories[] = {
      {"next day a little earlier rounds up to 1",
       {{"2026-12-21T10:00:00+07:00", true, true, 0, "0"}, {"2026-12-22T09:00:00+07:00", true, false, 1, "1"}}},
      {"next day a little later rounds up to 2",
       {{"2026-12-21T10:00:00+07:00", true, true, 0, "0"}, {"2026-12-22T11:00:00+07:00", true, false, 2, "2"}}},
      {"a second start on the same day counts nothing",
       {{"2026-12-21T10:00:00+07:00", true, true, 0, "0"},
        {"2026-12-22T09:00:00+07:00", true, false, 1, "1"},
        {"2026-12-22T23:59:59+07:00", false, false, 1, ""}}},
      {"a new week on the Monday after the mark",
       {{"2026-12-20T10:00:00+07:00", true, true, 0, "0"},   // Sunday: mark Sunday 00:00
        {"2026-12-20T21:00:00+07:00", false, false, 0, ""},  // Sunday evening: same week
        {"2026-12-21T00:00:00+07:00", true, true, 1, "1"}}},  // Monday 00:00:00
      {"month and year ends",
       {{"2026-12-31T23:00:00+07:00", true, true, 0, "0"}, {"2027-01-01T00:30:00+07:00", true, false, 1, "1"}}},
      {"a week later",
       {{"2026-12-23T08:00:00+07:00", true, true, 0, "0"}, {"2026-12-30T08:00:00+07:00", true, true, 7, "7"}}},
      {"a clock set back before the first day keeps retention counted",
       {{"2026-12-23T08:00:00+07:00", true, true, 0, "0"}, {"2026-12-20T08:00:00+07:00", false, false, 0, ""},
        {"2026-12-24T07:00:00+07:00", true, false, 1, "1"}}},
      {"same wall clock, zone moved east: the local reading decides",
       {{"2026-12-23T22:00:00+07:00", true, true, 0, "0"}, {"2026-12-24T00:30:00+09:00", true, false, 1, "1"}}},
  };
  for (const Story& story : stories) {
    SCOPED_TRACE(story.name);
    // Wiped for each story and not for each start, because every start has to build on what the
    // one before it stored.
    Prefs::DeleteAll();
    for (const Start& s : story.starts) {
      SCOPED_TRACE(s.clock);
      // Lives for one pass of the loop, so the engine is gone before the next start, as in a real
      // restart.
      AppRun run(s.clock);
      ASSERT_TRUE(run.Finish());
      EXPECT_EQ(run.time->isFirstLoginNewDay, s.newDay);
      EXPECT_EQ(run.time->isFirstLoginNewWeek, s.newWeek);
      EXPECT_EQ(Prefs::GetInt("retention", -1), s.retention);
      std::vector<std::string> want;
      // An empty string stands for a start that sends nothing; the wanted list then stays empty.
      if (*s.retentType) want.push_back(s.retentType);
      EXPECT_EQ(run.retentTypes(), want);
    }
  }
}

TEST_F(TrustedTime, DamagedStoredTimes) {
  struct Case {
    const char* key;
    const char* value;
    bool newDay;
    int retention;
  };
  // The second start comes 50 hours after the first, a little over two days, which rounds up to 3.
  // With an unreadable first game day no time has passed, which gives 0.
  const Case cases[] = {
      // An unreadable day counts as none: the start is a new day and retention is counted.
      {"FirstLoginDay", "not a time", true, 3},
      {"FirstLoginDay", "2026-12-20 10:00", true, 3},
      // An unreadable first game day reads as now.
      {"FirstLoginGameDay", "garbage", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    Prefs::DeleteAll();
    {
      // A proper first start writes all the marks, so that exactly one of them is damaged
      // afterwards.
      AppRun first("2026-12-20T10:00:00+07:00");
      ASSERT_TRUE(first.Finish());
    }
    Prefs::SetString(c.key, c.value);
    // With no stored day the start counts as a new day, which makes it read the damaged first game
    // day.
    if (std::string(c.key) == "FirstLoginGameDay") Prefs::DeleteKey("FirstLoginDay");
    AppRun run("2026-12-22T12:00:00+07:00");
    ASSERT_TRUE(run.Finish());
    EXPECT_EQ(run.time->isFirstLoginNewDay, c.newDay);
    EXPECT_EQ(Prefs::GetInt("retention", -1), c.retention);
    // Whatever was stored, the day mark is replaced by a readable one, so the damage lasts for one
    // start only.
    EXPECT_EQ(Prefs::GetString("FirstLoginDay"), "22/12/2026 12:00:00");
  }
}

TEST_F(TrustedTime, TimeZoneCorrection) {
  struct Case {
    const char* stored;
    const char* now;
    int minutes;
  };
  // The result is the stored offset minus the present one, in minutes: 7:00 less 5:30 gives 90,
  // and -3:30 less 0 gives -210.
  const Case cases[] = {
      {"+07:00", "+05:30", 90}, {"-03:30", "+00:00", -210}, {"+07:00", "+07:00", 0}, {"+00:00", "-12:00", 720},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " -> " + c.now);
    Prefs::DeleteAll();
    // Stored before the run is made, so that the clock finds an older offset and does not record
    // the present one as the first.
    Prefs::SetString("timeZone", c.stored);
    AppRun run(std::string("2026-12-23T10:00:00") + c.now);
    EXPECT_EQ(run.time->BuTruChechLechMuiGio(), c.minutes);
  }
  Prefs::DeleteAll();
  AppRun run("2026-12-23T10:00:00-03:30");
  // With no stored offset the present one is recorded, so there is nothing to correct.
  EXPECT_EQ(run.time->BuTruChechLechMuiGio(), 0);
  EXPECT_EQ(Prefs::GetString("timeZone"), "-03:30");
}

TEST_F(TrustedTime, HostNames) {
  // One bare name, one full address with scheme, port and path, and short names to fill five
  // places. They are set before the run because the clock takes its list from the configuration.
  ServiceConfig::SetTimeHosts({"www.a.test", "http://127.0.0.1:8080/x", "c", "d", "e"});
  AppRun run("2026-12-23T10:00:00+07:00");
  EXPECT_EQ(run.time->urls[0], "https://www.a.test");
  EXPECT_EQ(run.time->GetHostNameOrAddress(0), "www.a.test");
  EXPECT_EQ(run.time->GetHostNameOrAddress(1), "127.0.0.1");
  // The index wraps around the five hosts at both ends: 5 gives the first and -1 the last.
  EXPECT_EQ(run.time->GetHostNameOrAddress(5), "www.a.test");
  EXPECT_EQ(run.time->GetHostNameOrAddress(-1), "e");
}

// The web time from servers on this machine.
class WebTime : public TrustedTime {
 protected:
  // Chooses the answer by path: two good dates two hours apart, a date in the wrong format, an
  // error status, and for other paths a plain answer without a date.
  static HttpAnswer Route(const std::string& path) {
    HttpAnswer a;
    if (path == "/date") a.headers["date"] = "Wed, 23 Dec 2026 03:00:00 GMT";
    else if (path == "/later") a.headers["date"] = "Wed, 23 Dec 2026 05:00:00 GMT";
    else if (path == "/bad") a.headers["date"] = "23/12/2026 03:00:00";
    else if (path == "/missing") a.status = 404;
    return a;  // "/none": no date header
  }
  LoopbackHttpServer server{Route};
};

constexpr float kLongBudget = 600;

TEST_F(WebTime, TheFirstReadableHostGivesTheAnchor) {
  ServiceConfig::SetTimeHosts({server.Url("/none"), server.Url("/bad"), server.Url("/date")});
  AppRun run("2026-12-23T08:00:00+07:00", true, true, kLongBudget);  // the device is two hours behind
  ASSERT_TRUE(run.Finish());
  EXPECT_TRUE(run.time->isCheckedTimeOnline);
  EXPECT_EQ(run.time->GetCurrentTimeStr(false).substr(0, 16), "23/12/2026 10:00");
  EXPECT_EQ(Prefs::GetString("FirstLoginDay").substr(0, 16), "23/12/2026 10:00");
  EXPECT_EQ(engine::Log::Count("MyTime: no web time from"), 2u);
  EXPECT_GE(engine::Time::time(), 2 * MyTime::kStartRetryWait - 1e-3);  // two waits between three tries
}

TEST_F(WebTime, AZoneChangeSinceTheFirstStartMovesTheWebTime) {
  Prefs::SetString("timeZone", "+07:00");
  ServiceConfig::SetTimeHosts({server.Url("/date")});
  AppRun run("2026-12-23T08:30:00+05:30", true, true, kLongBudget);
  ASSERT_TRUE(run.Finish());
  // 03:00 GMT is 08:30 at +05:30; moved into +07:00 that is 10:00.
  EXPECT_EQ(run.time->GetCurrentTimeStr(false).substr(0, 16), "23/12/2026 10:00");
}

TEST_F(WebTime, EveryHostFailingFallsBackToTheDeviceClock) {
  int closedPort = 0;
  {
    LoopbackHttpServer gone(Route);
    closedPort = gone.port();
  }
  std::string refused = "http://127.0.0.1:" + std::to_string(closedPort) + "/";
  ServiceConfig::SetTimeHosts({refused, server.Url("/missing"), server.Url("/bad"), server.Url("/none"), refused});
  AppRun run("2026-12-23T08:00:00+07:00", true, true, kLongBudget);
  ASSERT_TRUE(run.Finish());
  EXPECT_FALSE(run.time->isCheckedTimeOnline);
  EXPECT_EQ(engine::Log::Count("MyTime: no web time from"), static_cast<size_t>(MyTime::kMaxWebTimeTries));
  EXPECT_TRUE(engine::Log::Contains("MyTime: no web time after 5 tries; the device clock is used"));
  EXPECT_GE(engine::Time::time(), 4 * MyTime::kStartRetryWait - 1e-3);  // four waits between five tries
  EXPECT_EQ(Prefs::GetString("FirstLoginDay").substr(0, 13), "23/12/2026 08");
  EXPECT_TRUE(Quorvyn::ConnectInternetManager::instance);
}

TEST_F(WebTime, ResumeTakesTheWebTimeAgain) {
  ServiceConfig::SetTimeHosts({server.Url("/date")});
  AppRun run("2026-12-23T10:00:00+07:00", true, true, kLongBudget);
  ASSERT_TRUE(run.Finish());
  run.time->urls = {server.Url("/bad"), server.Url("/later")};
  run.t.engine.SetPaused(true);
  run.t.Seconds(2);
  run.t.engine.SetPaused(false);
  EXPECT_TRUE(run.time->isPauseApp);
  for (int i = 0; i < 2000 && run.time->isPauseApp; ++i) {
    run.t.Frames(1);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_FALSE(run.time->isPauseApp);
  // The header is read as an HTTP date whatever the language: 05:00 GMT is 12:00 at +07:00.
  EXPECT_EQ(run.time->GetCurrentTimeStr(false).substr(0, 16), "23/12/2026 12:00");
  EXPECT_GE(run.time->timePauseApp, 3.0f);  // the pause and the 1.5 s settle
}

// Hosts whose clocks are far off: none is believed, each is logged once, and the marks they would
// have written are the device's, so a later start against a right host finds the next day.
class FarOffHosts : public TrustedTime {
 protected:
  static HttpAnswer Route(const std::string& path) {
    HttpAnswer a;
    if (path == "/right") {
      a.headers["date"] = "Thu, 24 Dec 2026 02:00:00 GMT";  // 09:00 at +07:00
    } else if (auto t = engine::DateTime::FromCivil(std::stoi(path.substr(1, 4)), 12, 23, 3)) {
      a.headers["date"] = engine::net::FormatHttpDate(t->ToUnix(0));
    }
    return a;
  }
  LoopbackHttpServer server{Route};
};

TEST_F(FarOffHosts, AreNotBelievedAndLeaveNoMarksBehind) {
  const char* years[] = {"1970", "0001", "2100", "9999"};
  for (const char* year : years) {
    SCOPED_TRACE(year);
    Prefs::DeleteAll();
    engine::Log::ClearCaptured();
    std::string far = server.Url(std::string("/") + year);
    {
      ServiceConfig::SetTimeHosts({far, far + "x"});
      AppRun run("2026-12-23T10:00:00+07:00", true, true, kLongBudget);
      ASSERT_TRUE(run.Finish());
      EXPECT_FALSE(run.time->isCheckedTimeOnline);
      EXPECT_EQ(engine::Log::Count("is not believed"), 1u) << "five tries, two hosts, one line";
      EXPECT_TRUE(engine::Log::Contains(std::string("MyTime: the web time from ") + far + " is not believed"));
      EXPECT_TRUE(engine::Log::Contains("no web time after 5 tries"));
      for (const char* key : {"FirstLoginDay", "FirstLoginGameDay"})
        EXPECT_EQ(Prefs::GetString(key).substr(0, 16), "23/12/2026 10:00") << key;
      EXPECT_EQ(Prefs::GetString("FirstLoginWeek"), "23/12/2026 00:00:00");
    }
    ServiceConfig::SetTimeHosts({server.Url("/right")});
    AppRun next("2026-12-24T09:00:00+07:00", true, true, kLongBudget);
    ASSERT_TRUE(next.Finish());
    EXPECT_TRUE(next.time->isCheckedTimeOnline);
    EXPECT_TRUE(next.time->isFirstLoginNewDay);
    EXPECT_EQ(Prefs::GetInt("retention", -1), 1);
  }
}

TEST(WebClockSkew, ADayEitherWayIsTheBound) {
  engine::DateTime device = *engine::DateTime::FromCivil(2026, 12, 23, 10);
  const std::pair<int64_t, bool> cases[] = {{0, true},           {86400, true},  {-86400, true},
                                            {86401, false},      {-86401, false}, {3600 * 5, true},
                                            {-40LL * 365 * 86400, false}};
  for (auto [apart, believed] : cases)
    EXPECT_EQ(MyTime::IsBelievable(device.AddSeconds(apart), device), believed) << apart;
}

// Marks an earlier run wrote from a host whose clock was decades ahead: each is repaired, so the day,
// the week and the retention count go on. A clock set back for a few days is left alone (see above).
TEST_F(TrustedTime, MarksFarAheadOfTheClockAreRepaired) {
  struct Case {
    const char* key;
    const char* value;
    bool newDay, newWeek;
    int retention;
    const char* repaired;  // what the key holds afterwards
  };
  const Case cases[] = {
      {"FirstLoginDay", "23/12/9999 10:00:00", true, false, 4, "24/12/2026 12:00:00"},
      {"FirstLoginDay", "01/01/2100 00:00:00", true, false, 4, "24/12/2026 12:00:00"},
      {"FirstLoginWeek", "23/12/9999 00:00:00", true, true, 4, "24/12/2026 00:00:00"},
      {"FirstLoginWeek", "01/01/2100 00:00:00", true, true, 4, "24/12/2026 00:00:00"},
      // The first game day is lost; the count so far (2) is kept: it now lies two days back.
      {"FirstLoginGameDay", "23/12/9999 10:00:00", true, false, 2, "22/12/2026 12:00:00"},
      {"FirstLoginGameDay", "01/01/2100 00:00:00", true, false, 2, "22/12/2026 12:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value);
    Prefs::DeleteAll();
    for (const char* clock : {"2026-12-21T10:00:00+07:00", "2026-12-22T11:00:00+07:00"}) {
      AppRun earlier(clock);
      ASSERT_TRUE(earlier.Finish());
    }
    ASSERT_EQ(Prefs::GetInt("retention", -1), 2);
    Prefs::SetString(c.key, c.value);
    // The first-game-day case needs a new day to count; the others find it themselves.
    if (std::string(c.key) == "FirstLoginGameDay") Prefs::SetString("FirstLoginDay", "23/12/2026 08:00:00");
    engine::Log::ClearCaptured();
    AppRun run("2026-12-24T12:00:00+07:00");
    ASSERT_TRUE(run.Finish());
    EXPECT_EQ(run.time->isFirstLoginNewDay, c.newDay);
    EXPECT_EQ(run.time->isFirstLoginNewWeek, c.newWeek);
    EXPECT_EQ(Prefs::GetInt("retention", -1), c.retention);
    EXPECT_EQ(Prefs::GetString(c.key), c.repaired);
    EXPECT_EQ(engine::Log::Count("far ahead of the clock"), 1u);
  }
}

// A host that takes the connection and never answers, and one that refuses it: the start-up gives the
// web time its budget of real time, not five tries of ten seconds, and goes on with the device clock.
TEST_F(TrustedTime, AStallingOrRefusingHostCostsTheBudgetAtMost) {
  LoopbackHttpServer stalls([](const std::string&) {
    HttpAnswer a;
    a.silent = true;
    return a;
  });
  int closedPort = 0;
  {
    LoopbackHttpServer gone([](const std::string&) { return HttpAnswer{}; });
    closedPort = gone.port();
  }
  std::string refused = "http://127.0.0.1:" + std::to_string(closedPort) + "/";
  const std::vector<std::string> hostLists[] = {{stalls.Url("/date")}, {refused, stalls.Url("/date")}};
  for (const auto& hosts : hostLists) {
    SCOPED_TRACE(hosts.front());
    Prefs::DeleteAll();
    engine::Log::ClearCaptured();
    ServiceConfig::SetTimeHosts(hosts);
    AppRun run("2026-12-23T08:00:00+07:00", true);
    const float budget = run.time->webTimeBudget;
    EXPECT_GE(budget, 1.0f);
    EXPECT_LE(budget, 5.0f);
    // Real time runs as the frames say: sleep along so the stalled request really is in flight.
    for (int i = 0; i < 600 && !run.time->isDoneStart; ++i) {
      run.t.Frames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    ASSERT_TRUE(run.time->isDoneStart);
    EXPECT_LE(engine::Time::realtimeSinceStartup(), budget + 0.5f);
    EXPECT_FALSE(run.time->isCheckedTimeOnline);
    EXPECT_TRUE(engine::Log::Contains(fmt::format("MyTime: no web time within {} s", budget)));
    EXPECT_TRUE(engine::Log::Contains("no answer within the start-up's"));
    EXPECT_EQ(Prefs::GetString("FirstLoginDay").substr(0, 13), "23/12/2026 08");
    EXPECT_TRUE(Quorvyn::ConnectInternetManager::instance);
  }
}

// The same on the simulated network, where a request that hangs times out after ten seconds.
TEST_F(TrustedTime, AHangingSimulatedHostCostsTheBudgetAtMost) {
  ServiceConfig::SetTimeHosts({"www.a.test", "www.b.test"});
  AppRun run("2026-12-23T08:00:00+07:00", true);
  engine::net::Network::SetSimulated(true);
  engine::net::Network::SetWeb(engine::net::WebBehaviour::Hang);
  ASSERT_TRUE(run.Finish());
  EXPECT_LE(engine::Time::realtimeSinceStartup(), run.time->webTimeBudget + 0.1f);
  EXPECT_GE(engine::Time::realtimeSinceStartup(), run.time->webTimeBudget);
  EXPECT_FALSE(run.time->isCheckedTimeOnline);
  EXPECT_EQ(engine::Log::Count("MyTime: no web time within"), 1u);
}

TEST_F(TrustedTime, ResumeWithTheWebOffOnlyReportsAMovedClock) {
  struct Case {
    long long moveSeconds;
    bool reported;
  };
  // A move is reported in either direction once it is large enough. Sixty seconds is still
  // accepted, so the limit itself does not count as a move.
  const Case cases[] = {{120, true}, {-120, true}, {60, false}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moveSeconds);
    Prefs::DeleteAll();
    AppRun run("2026-12-23T10:00:00+07:00");
    ASSERT_TRUE(run.Finish());
    std::string before = run.time->GetCurrentTimeStr(false);
    run.t.engine.SetPaused(true);
    // Moved while the app is paused, as a player would do in the system settings. The engine's own
    // time does not follow, and the difference is what gets noticed.
    engine::Clock::Move(c.moveSeconds);
    run.t.engine.SetPaused(false);
    // Just longer than the 1.5 s settle, after which the comparison is made.
    run.t.Seconds(1.6f);
    EXPECT_FALSE(run.time->isPauseApp);
    EXPECT_EQ(engine::Log::Contains("Phát hiện hack time bằng cách chỉnh setting!"), c.reported);
    // The anchor is kept: the clock runs on from it.
    EXPECT_EQ(run.time->GetCurrentTimeStr(false).substr(0, 16), before.substr(0, 16));
  }
}

TEST_F(TrustedTime, ADuplicateRemovesItself) {
  AppRun run("2026-12-23T10:00:00+07:00");
  auto* other = run.t.engine.CreateGameObject("Another")->AddComponent<MyTime>();
  // Reads as false once its target is destroyed, where the raw pointer would be left dangling.
  engine::Ref<MyTime> ref(other);
  run.t.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(MyTime::instance.get(), run.time);
}

TEST_F(TrustedTime, SpanHelpers) {
  struct Case {
    int64_t seconds;
    const char* fmt;
    bool autoNext, minMs;
    const char* text;
  };
  // Negative spans are shown as zero. With autoNext a span of a day or more takes the short form:
  // 90000 s is one day and one hour. The mm:ss pattern has no hours, so they are carried into the
  // minutes: 3725 s is 62 minutes and 5 seconds.
  const Case cases[] = {
      {0, "", false, false, "00:00:00"},        {-5, "", false, false, "00:00:00"},
      {3725, "", false, false, "01:02:05"},     {3725, "", true, false, "01:02:05"},
      {125, "", true, true, "02:05"},           {90000, "", true, false, "1d 1h"},
      {90061, "long", false, false, "1d,01:01:01"}, {3725, "mm:ss", false, false, "62:05"},
  };
  for (const Case& c : cases) EXPECT_EQ(MyTime::DisplayTime(c.seconds, c.fmt, c.autoNext, c.minMs), c.text) << c.seconds;
  // The fraction is dropped and the hours are not padded; below one hour they are left out, as the
  // next check shows.
  EXPECT_EQ(MyTime::hhh_mm_ss(3725.4), "1:02:05");
  EXPECT_EQ(MyTime::hhh_mm_ss(65), "01:05");
  AppRun run("2026-12-23T10:00:00+07:00");
  // Read once and used for all the checks below, with no frame run in between, so the ages come
  // out exact.
  auto now = run.time->GetCurrentTime(false);
  EXPECT_EQ(run.time->AsTimeAgo(now.AddSeconds(-42)), "42 sec ago");
  EXPECT_EQ(run.time->AsTimeAgo(now.AddSeconds(-125)), "2 min 5 sec ago");
  // At most two units are shown, the largest that applies and the one below it.
  EXPECT_EQ(run.time->AsTimeAgo(now.AddSeconds(-3 * 3600 - 120)), "3 h 2 min ago");
  EXPECT_EQ(run.time->AsTimeAgo(now.AddSeconds(-2 * 86400 - 3600)), "2 d 1 h ago");
  // The end is inclusive: 60 seconds gone out of 60 is finished, 59 is not.
  EXPECT_TRUE(run.time->CheckFinishTime(now.AddSeconds(-60), 60));
  EXPECT_FALSE(run.time->CheckFinishTime(now.AddSeconds(-59), 60));
}

TEST(TimeFormats, ReadAndWrittenInvariantly) {
  struct Case {
    const char* text;
    const char* pattern;
    bool ok;
  };
  // Parsing is strict: an impossible date, hour 24, missing seconds, a trailing space and a month
  // of 23 are all refused rather than adjusted.
  const Case cases[] = {
      {"23/12/2026 10:05:09", "dd/MM/yyyy HH:mm:ss", true},
      {"31/02/2026 10:05:09", "dd/MM/yyyy HH:mm:ss", false},
      {"23/12/2026 24:05:09", "dd/MM/yyyy HH:mm:ss", false},
      {"23/12/2026 10:05", "dd/MM/yyyy HH:mm:ss", false},
      {"23/12/2026 10:05:09 ", "dd/MM/yyyy HH:mm:ss", false},
      {"12/23/2026 10:05:09", "dd/MM/yyyy HH:mm:ss", false},
      {"", "dd/MM/yyyy HH:mm:ss", false},
      {"23 12 2026", "dd MM yyyy", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto t = engine::DateTime::ParseExact(c.text, c.pattern);
    EXPECT_EQ(t.has_value(), c.ok);
    // Writing with the same pattern must give back the very text that was read.
    if (t) EXPECT_EQ(t->Format(c.pattern), c.text);
  }
  auto t = engine::DateTime::FromCivil(2026, 12, 7, 9, 5, 0);
  EXPECT_EQ(t->Format("MMMM"), "December");
  EXPECT_EQ(t->Format("MMM d"), "Dec 7");
  EXPECT_EQ(t->Format("MM yyyy"), "12 2026");
  EXPECT_EQ(t->DayOfWeek(), 1);  // a Monday
}

// ---- the countdowns, the lunar calendar and the other helpers nothing in the game calls

engine::DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return *engine::DateTime::FromCivil(y, mo, d, h, mi, s);
}

TEST(CountDownTargets, NextMidnightAndNextMondayAcrossMonthAndYearEnds) {
  struct Case {
    engine::DateTime now, midnight, monday;
  };
  // Both targets lie strictly after the given moment: at Monday midnight the next Monday is seven
  // days off and the next midnight a full day off.
  const Case cases[] = {
      {At(2026, 12, 31, 23, 59, 59), At(2027, 1, 1), At(2027, 1, 4)},  // a Thursday, the year's last second
      {At(2026, 1, 31, 10), At(2026, 2, 1), At(2026, 2, 2)},           // a Saturday at a month's end
      {At(2028, 2, 28, 12), At(2028, 2, 29), At(2028, 3, 6)},          // a Monday: the next one, not today
      {At(2026, 12, 27, 23), At(2026, 12, 28), At(2026, 12, 28)},      // a Sunday evening
      {At(2026, 12, 28), At(2026, 12, 29), At(2027, 1, 4)},            // Monday midnight itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now.Format("dd/MM/yyyy HH:mm:ss"));
    EXPECT_EQ(MyTime::NextMidnight(c.now), c.midnight);
    EXPECT_EQ(MyTime::NextMonday(c.now), c.monday);
  }
}

TEST(CountDownTargets, TicksFormsAndTexts) {
  // An ordinary tick takes one second and ignores the time away; on a return both are taken, so
  // the next line has 100 - 1 - 30.5 = 68.5.
  EXPECT_DOUBLE_EQ(MyTime::CountDownStep(100, false, 30), 99);
  EXPECT_DOUBLE_EQ(MyTime::CountDownStep(100, true, 30.5f), 68.5);  // a return from 30.5 s away
  EXPECT_EQ(MyTime::WeekCountDownTime(90061), "1d,01:01:01");
  // Exactly one day still uses the form with days; one second less drops it.
  EXPECT_EQ(MyTime::WeekCountDownTime(86400), "1d,00:00:00");
  EXPECT_EQ(MyTime::WeekCountDownTime(86399), "23:59:59");
  MyTime::CountDown view;
  view.prefix = "Ends in ";
  view.color = "#FFD000";
  // The colour tag wraps the time alone and leaves the prefix outside.
  EXPECT_EQ(MyTime::CountDownText(view, "01:00:00"), "Ends in <color=#FFD000>01:00:00</color>");
  view.richText = false;
  EXPECT_EQ(MyTime::CountDownText(view, "01:00:00"), "Ends in 01:00:00");
}

// A label and its clone, with the seconds each tick raised.
struct CountDownRun {
  explicit CountDownRun(const std::string& clock) : run(clock) {
    // Not a fatal assertion, since those return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(run.Finish());
    for (const char* name : {"Label", "Clone"}) {
      auto* o = run.t.engine.CreateGameObject(name);
      // The labels start hidden, so a test can see that the countdown itself switches them on.
      o->SetActive(false);
      view.labels.push_back(o->AddComponent<engine::Text>());
    }
    view.onTick = std::make_shared<MyIntEvent>();
    // The listener holds this object's address, so a CountDownRun must stay where it was built and
    // not be copied.
    view.onTick->AddListener([this](int s) { ticks.push_back(s); });
  }
  std::string text(int k = 0) const { return view.labels[static_cast<size_t>(k)]->text; }
  AppRun run;
  MyTime::CountDown view;
  std::vector<int> ticks;
};

TEST_F(TrustedTime, TheNextDayCountdownStartsOverAtMidnight) {
  engine::Log::ClearCaptured();
  // Three seconds before midnight, and also the last day of the year.
  CountDownRun c("2026-12-31T23:59:57+07:00");
  c.run.time->StartCoroutine(c.run.time->CountDownTimeToNextDay(c.view));
  EXPECT_TRUE(c.view.labels[1]->gameObject().activeSelf());
  // The first text is there as soon as the coroutine starts, before any frame, and the clone gets
  // it as well as the label.
  EXPECT_EQ(c.text(1), "<color=#FFFFFF>00:00:03</color>");
  c.run.t.Seconds(1.05f);
  EXPECT_EQ(c.text(), "<color=#FFFFFF>00:00:02</color>");
  EXPECT_FALSE(engine::Log::Contains("New Day!!"));
  c.run.t.Seconds(3.0f);
  EXPECT_TRUE(engine::Log::Contains("New Day!!"));
  ASSERT_GE(c.ticks.size(), 4u);
  // Only the first four ticks are compared, because later ones belong to the count towards the
  // following midnight.
  EXPECT_EQ((std::vector<int>(c.ticks.begin(), c.ticks.begin() + 4)), (std::vector<int>{2, 1, 0, 0}));
  // Started over towards the next midnight, a whole day away.
  EXPECT_EQ(c.text().substr(0, 20), "<color=#FFFFFF>23:59");
}

TEST_F(TrustedTime, ACountdownSubtractsTheTimeAwayAfterAResume) {
  CountDownRun c("2026-12-28T10:00:00+07:00");
  bool done = false;
  c.view.onDone = [&done] { done = true; };
  // The target is a minute after the start, so the first tick reports 59.
  c.run.time->StartCoroutine(c.run.time->CountDownTime(c.view, At(2026, 12, 28, 10, 1, 0)));
  c.run.t.Seconds(1.05f);
  ASSERT_EQ(c.ticks, (std::vector<int>{59}));
  // Back from 20 s away: the tick waits for the re-sync, then takes the second and the time away.
  c.run.time->isPauseApp = true;
  c.run.time->timePauseApp = 20;
  // Longer than a tick, yet none may come while the flag is set.
  c.run.t.Seconds(1.5f);
  EXPECT_EQ(c.ticks.size(), 1u);
  c.run.time->isPauseApp = false;
  c.run.t.Frames(1);
  ASSERT_EQ(c.ticks.size(), 2u);
  // 59 less the second of this tick and the 20 seconds away gives 38.
  EXPECT_EQ(c.ticks[1], 38);
  EXPECT_EQ(c.text(), "<color=#FFFFFF>00:00:38</color>");
  // A little more than the 38 seconds left, so the end callback must have run.
  c.run.t.Seconds(39.5f);
  EXPECT_TRUE(done);
}

TEST_F(TrustedTime, TheNextWeekCountdownShowsDaysWhileADayIsLeft) {
  engine::Log::ClearCaptured();
  // Exactly 86400 seconds remain, the smallest span shown with days; the first tick already drops
  // to the form without them.
  CountDownRun c("2026-12-27T00:00:00+07:00");  // a Sunday: a day to Monday
  c.view.richText = false;
  c.run.time->StartCoroutine(c.run.time->CountDownTimeToNextWeek(c.view));
  EXPECT_EQ(c.text(), "1d,00:00:00");
  c.run.t.Seconds(1.05f);
  EXPECT_EQ(c.text(), "23:59:59");
  EXPECT_FALSE(engine::Log::Contains("New Week!!"));
}

TEST_F(TrustedTime, RewardsAwayTime) {
  AppRun run("2026-12-28T10:00:00+07:00");
  Prefs::SetString("TimeClaimRewardsAFK", "28/12/2026 09:50:00");
  // Ten minutes between the stored time and the device's 10:00.
  EXPECT_EQ(run.time->TimeClaimRewardsAfkToNow(), 600);
  engine::Log::ClearCaptured();
  Prefs::SetString("TimeClaimRewardsAFK", "yesterday");
  // An unreadable time gives the lowest 64-bit value instead of a span, so a caller has to test
  // for it before paying out a reward.
  EXPECT_EQ(run.time->TimeClaimRewardsAfkToNow(), std::numeric_limits<int64_t>::min());
  EXPECT_TRUE(engine::Log::Contains("====Error: "));
}

// Lunar dates for UTC+7: new year days of several years (1968 and 1985 fall a day and a month before the
// UTC+8 ones: the new moon or the solstice falls just before midnight there), the first days of the leap
// months of 2017, 2020, 2023 and 2025, and days around the calendar reform of 1582.
TEST(LunarCalendar, KnownDates) {
  struct Case {
    int d, m, y;
    lunar::LunarDate want;
    double zone;
  };
  // Each row is day, month, year, the lunar date wanted with its leap-month flag, and the zone in
  // hours. The same solar day can fall differently by zone: 21 January 1985 is a new year's day at
  // +7 but still in the twelfth month at +8. The two 1582 rows give lunar days 18 and 19, so the
  // count runs on across the dropped dates.
  const Case cases[] = {
      {29, 1, 1968, {1, 1, 1968, false}, 7},  {30, 1, 1968, {1, 1, 1968, false}, 8},
      {21, 1, 1985, {1, 1, 1985, false}, 7},  {20, 2, 1985, {1, 1, 1985, false}, 8},
      {21, 1, 1985, {1, 12, 1984, false}, 8}, {28, 1, 2017, {1, 1, 2017, false}, 7},
      {23, 7, 2017, {1, 6, 2017, true}, 7},   {25, 1, 2020, {1, 1, 2020, false}, 7},
      {23, 5, 2020, {1, 4, 2020, true}, 7},   {21, 6, 2020, {1, 5, 2020, false}, 7},
      {22, 1, 2023, {1, 1, 2023, false}, 7},  {20, 2, 2023, {1, 2, 2023, false}, 7},
      {22, 3, 2023, {1, 2, 2023, true}, 7},   {21, 4, 2023, {2, 3, 2023, false}, 7},
      {10, 2, 2024, {1, 1, 2024, false}, 7},  {29, 1, 2025, {1, 1, 2025, false}, 7},
      {25, 7, 2025, {1, 6, 2025, true}, 7},   {23, 8, 2025, {1, 7, 2025, false}, 7},
      {17, 2, 2026, {1, 1, 2026, false}, 7},  {31, 12, 2026, {23, 11, 2026, false}, 7},
      {4, 10, 1582, {18, 9, 1582, false}, 7}, {15, 10, 1582, {19, 9, 1582, false}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.d << "/" << c.m << "/" << c.y << " UTC+" << c.zone);
    // The comparison includes the leap flag, which is all that separates a leap month from the
    // ordinary month of the same number.
    EXPECT_EQ(lunar::Solar2Lunar(c.d, c.m, c.y, c.zone), c.want);
  }
  // Takes no zone; the result is the +7 one from the table, not the +8 one.
  EXPECT_EQ(MyTime::Solar2Lunar(21, 1, 1985), (lunar::LunarDate{1, 1, 1985, false}));
  // The Julian calendar's 4 October 1582 is the day before the Gregorian 15 October.
  EXPECT_EQ(lunar::JdFromDate(4, 10, 1582) + 1, lunar::JdFromDate(15, 10, 1582));
  // The standard Julian day number of 1 January 2000, which pins the day count to an absolute
  // value and not just to itself.
  EXPECT_EQ(lunar::JdFromDate(1, 1, 2000), 2451545);
}

}  // namespace

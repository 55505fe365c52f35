// The network module: requests and look-ups finish on a later frame on the main thread, with the
// status, headers, body, time-outs, size limit and error texts; the simulated network.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "LoopbackHttpServer.h"
#include "TestEngine.h"
#include "engine/device/Device.h"
#include "engine/net/Dns.h"
#include "engine/net/HttpDate.h"
#include "engine/net/NetState.h"
#include "engine/net/Network.h"
#include "engine/net/WebRequest.h"

namespace {

using engine::net::Dns;
using engine::net::HttpOptions;
using engine::net::Network;
using engine::net::WebRequest;
using testing_support::HttpAnswer;
using testing_support::LoopbackHttpServer;

// Frames with a short real pause each, until the operation is done or wallSeconds have passed.
bool WaitDone(testing_support::TestEngine& t, const engine::AsyncOperation& op, double wallSeconds = 10) {
  // A steady clock keeps the limit right even if the system time is changed during the test.
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  while (!op.isDone && std::chrono::steady_clock::now() < end) {
    // Frames have to run while waiting, because an operation is marked done by a frame and not by
    // the thread that does the work.
    t.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return op.isDone;
}

// Picks the server's answer by path, and an unknown path gets the default answer. The delay of
// 3000 ms and the silent answer both outlast the short time-outs the tests set. The big body is 20
// << 20 = 20971520 bytes, which is over the default limit of 16777216 but under the 32 MiB one
// test allows.
HttpAnswer Route(const std::string& path) {
  HttpAnswer a;
  if (path == "/date") a.headers["Date"] = "Sun, 27 Dec 2026 19:30:00 GMT";
  else if (path == "/missing") a.status = 404;
  else if (path == "/bad-date") a.headers["date"] = "27/12/2026 19:30";
  else if (path == "/slow") a.delayMs = 3000;
  else if (path == "/never") a.silent = true;
  else if (path == "/big") a.body.assign(20u << 20, 'x');
  else if (path == "/text") a.body = "hello";
  return a;
}

// The server is declared after the engine and is therefore destroyed before it.
class Http : public ::testing::Test {
 protected:
  testing_support::TestEngine t;
  LoopbackHttpServer server{Route};
};

TEST_F(Http, AnswersArriveOnALaterFrame) {
  auto r = WebRequest::Get(server.Url("/text"));
  // Leaves the answer time to arrive over loopback, so the next check shows that it is held back
  // until a frame runs.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(r->isDone);  // not inside the call, not before a frame
  ASSERT_TRUE(WaitDone(t, *r));
  EXPECT_TRUE(r->succeeded());
  EXPECT_EQ(r->text(), "hello");
  EXPECT_EQ(r->responseCode(), 200);
}

TEST_F(Http, Outcomes) {
  struct Case {
    const char* path;
    HttpOptions options;
    WebRequest::Result result;
    const char* errorHas;
    size_t bodySize;
  };
  HttpOptions quick;
  quick.timeout = 0.4f;
  HttpOptions roomy;
  roomy.maxBytes = 32u << 20;
  const Case cases[] = {
      {"/date", {}, WebRequest::Result::Success, "", 0},
      {"/missing", {}, WebRequest::Result::ProtocolError, "404", 0},
      {"/slow", quick, WebRequest::Result::ConnectionError, "timed out", 0},
      {"/never", quick, WebRequest::Result::ConnectionError, "timed out", 0},
      {"/big", {}, WebRequest::Result::DataProcessingError, "larger than 16777216 bytes", 0},
      {"/big", roomy, WebRequest::Result::Success, "", 20u << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto r = WebRequest::Get(server.Url(c.path), c.options);
    ASSERT_TRUE(WaitDone(t, *r));
    EXPECT_EQ(r->result(), c.result);
    // An empty errorHas is found in every string, so the success rows do not check the error text.
    EXPECT_NE(r->error().find(c.errorHas), std::string::npos) << r->error();
    // Failed rows expect no data at all, so a body that went over the limit must not leave its
    // first part behind.
    EXPECT_EQ(r->data().size(), c.bodySize);
  }
}

TEST_F(Http, HeadersByNameInAnyCase) {
  auto r = WebRequest::Get(server.Url("/date"));
  ASSERT_TRUE(WaitDone(t, *r));
  EXPECT_EQ(r->GetResponseHeader("date").value_or(""), "Sun, 27 Dec 2026 19:30:00 GMT");
  EXPECT_EQ(r->GetResponseHeader("DATE").value_or(""), "Sun, 27 Dec 2026 19:30:00 GMT");
  EXPECT_FALSE(r->GetResponseHeader("x-none"));
}

TEST_F(Http, RefusedUnsupportedAndAborted) {
  // A port nobody listens on: the server's own, once it is gone.
  int closedPort = 0;
  {
    // The system picks a port that was free a moment ago, and the end of this block closes it
    // again.
    LoopbackHttpServer gone(Route);
    closedPort = gone.port();
  }
  struct Case {
    std::string url;
    const char* errorHas;
  };
  // The text "onnect" leaves out the first letter so that it matches whether the message writes it
  // large or small.
  const Case cases[] = {
      {"http://127.0.0.1:" + std::to_string(closedPort) + "/", "onnect"},
      {"file:///etc/passwd", "Only http and https"},
      {"not a url", "Only http and https"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto r = WebRequest::Get(c.url);
    // Even a URL that is refused outright finishes through frames, like any other request.
    ASSERT_TRUE(WaitDone(t, *r));
    EXPECT_EQ(r->result(), WebRequest::Result::ConnectionError);
    EXPECT_NE(r->error().find(c.errorHas), std::string::npos) << r->error();
  }
  auto r = WebRequest::Get(server.Url("/never"));
  t.Frames(2);
  r->Abort();
  // The server never answers, so finishing within 2 seconds has to come from the abort.
  ASSERT_TRUE(WaitDone(t, *r, 2));
  EXPECT_EQ(r->error(), "Request aborted");
}

// More requests than workers to a server that never answers: the first ones time out in libcurl,
// the ones still waiting for a worker at their deadline time out without being sent.
TEST_F(Http, RequestsBeyondThePoolWaitAndStillKeepTheirTimeOut) {
  HttpOptions quick;
  quick.timeout = 0.4f;
  const size_t workers = engine::net::NetState::kRequestWorkers;
  std::vector<std::shared_ptr<WebRequest>> requests;
  for (size_t i = 0; i < workers + 4; ++i) requests.push_back(WebRequest::Get(server.Url("/never"), quick));
  const auto start = std::chrono::steady_clock::now();
  for (const auto& r : requests) {
    ASSERT_TRUE(WaitDone(t, *r, 5));
    EXPECT_EQ(r->result(), WebRequest::Result::ConnectionError);
    EXPECT_NE(r->error().find("timed out"), std::string::npos) << r->error();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_LE(engine::net::Net().requests.threads(), workers);
  // Once they are over, a request gets a worker at once.
  auto r = WebRequest::Get(server.Url("/text"));
  ASSERT_TRUE(WaitDone(t, *r));
  EXPECT_EQ(r->text(), "hello");
}

TEST_F(Http, AnEngineThatEndsWhileARequestRunsDropsTheAnswer) {
  std::shared_ptr<WebRequest> r;
  {
    // The request belongs to this second engine, which ends with the block while the server is
    // still silent. The shared pointer outside keeps the request itself alive for the check.
    testing_support::TestEngine other;
    HttpOptions quick;
    quick.timeout = 0.3f;
    r = WebRequest::Get(server.Url("/never"), quick);
  }
  // Waits past the 0.3 s time-out, so the request's end falls after its engine is gone. The frames
  // of the remaining engine must not deliver it.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  t.Frames(2);
  EXPECT_FALSE(r->isDone);
}

TEST(HttpDate, ReadsOnlyTheExactForm) {
  struct Case {
    const char* text;
    int64_t unix;  // -1: not a date
  };
  // Bad rows mostly change one thing in a good date: the weekday, the case of the month, the zone,
  // an hour of 24, a day that does not exist or a trailing space. Two others use the older date
  // forms, which are refused as well.
  const Case cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
      {"Sun, 27 Dec 2026 00:00:00 GMT", 1798329600},
      {"Mon, 06 Nov 1994 08:49:37 GMT", -1},  // the weekday does not match
      {"Sun, 06 nov 1994 08:49:37 GMT", -1},
      {"Sun, 06 Nov 1994 08:49:37 UTC", -1},
      {"Sun, 06 Nov 1994 24:00:00 GMT", -1},
      {"Sun, 31 Feb 1994 08:49:37 GMT", -1},
      {"Sunday, 06-Nov-94 08:49:37 GMT", -1},
      {"Sun Nov  6 08:49:37 1994", -1},
      {"", -1},
      {"Sun, 06 Nov 1994 08:49:37 GMT ", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto v = engine::net::ParseHttpDate(c.text);
    // A failed parse becomes -1 here, so no row can use that value as a real time.
    EXPECT_EQ(v.value_or(-1), c.unix);
  }
  EXPECT_EQ(engine::net::FormatHttpDate(784111777), "Sun, 06 Nov 1994 08:49:37 GMT");
}

class Lookups : public ::testing::Test {
 protected:
  // Reachability is shared by the whole process, and a test that leaves the device offline would
  // make later look-ups fail.
  void TearDown() override {
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  }
  testing_support::TestEngine t;
};

TEST_F(Lookups, TheSystemResolverAnswersForThisMachine) {
  for (const char* host : {"127.0.0.1", "localhost"}) {
    auto l = Dns::Resolve(host);
    // Even an address that needs no look-up is not done inside the call.
    EXPECT_FALSE(l->isDone);
    ASSERT_TRUE(WaitDone(t, *l));
    EXPECT_TRUE(l->succeeded) << host << ": " << l->error;
    EXPECT_FALSE(l->addresses.empty());
  }
}

TEST_F(Lookups, ASlowResolverDoesNotHoldFrames) {
  // The replacement sleeps 300 ms and then fails with its own text. Were it run on the main
  // thread, the frame count could not pass 10 while it sleeps, since frames and sleep would take
  // turns.
  Dns::SetResolver([](const std::string&, std::vector<std::string>&, std::string& error) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    error = "Temporary failure in name resolution";
    return false;
  });
  auto l = Dns::Resolve("example.invalid");
  long before = engine::Time::frameCount();
  ASSERT_TRUE(WaitDone(t, *l));
  EXPECT_GT(engine::Time::frameCount() - before, 10);
  EXPECT_FALSE(l->succeeded);
  EXPECT_EQ(l->error, "Temporary failure in name resolution");
}

// The threads of this process, as the kernel counts them.
size_t ThreadsNow() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// A resolver stuck for good, as a broken DNS server or a hung name service leaves getaddrinfo. It is
// let go only when the test ends, so the test's own threads can wind down.
struct StuckResolver {
  std::mutex mutex;
  std::condition_variable released;
  bool free = false;
  int calls = 0;
  void Release() {
    {
      std::lock_guard lock(mutex);
      free = true;
    }
    released.notify_all();
  }
};

TEST_F(Lookups, AResolverThatNeverAnswersHoldsAtMostThePoolsThreads) {
  auto stuck = std::make_shared<StuckResolver>();
  Dns::SetResolver([stuck](const std::string&, std::vector<std::string>& addresses, std::string&) {
    std::unique_lock lock(stuck->mutex);
    ++stuck->calls;
    stuck->released.wait(lock, [&] { return stuck->free; });
    addresses = {"192.0.2.7"};  // a late answer, which must never reach a look-up
    return true;
  });
  Dns::SetTimeout(0.3f);
  const size_t before = ThreadsNow();
  std::vector<engine::net::DnsLookupPtr> all;
  size_t most = before;
  // Two waves: the second comes while every worker is still stuck in the first one's look-ups.
  for (int wave = 0; wave < 2; ++wave) {
    std::vector<engine::net::DnsLookupPtr> lookups;
    for (int i = 0; i < 150; ++i) lookups.push_back(Dns::Resolve("host" + std::to_string(i) + ".example.com"));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto allDone = [&] {
      for (const auto& l : lookups)
        if (!l->isDone) return false;
      return true;
    };
    while (!allDone() && std::chrono::steady_clock::now() < end) {
      t.Frames(1);
      most = std::max(most, ThreadsNow());
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(allDone()) << "wave " << wave;
    all.insert(all.end(), lookups.begin(), lookups.end());
  }
  EXPECT_LE(most - before, Dns::kWorkers);
  EXPECT_EQ(engine::net::Net().lookups.threads(), Dns::kWorkers);
  {
    std::lock_guard lock(stuck->mutex);
    EXPECT_EQ(stuck->calls, static_cast<int>(Dns::kWorkers)) << "look-ups that timed out waiting never reach the resolver";
  }
  for (const auto& l : all) {
    EXPECT_FALSE(l->succeeded);
    EXPECT_EQ(l->error, "Name look-up timed out after 0.3 seconds");
  }
  // Let go, the resolver's late answers are dropped.
  stuck->Release();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  t.Frames(3);
  for (const auto& l : all) {
    EXPECT_FALSE(l->succeeded);
    EXPECT_TRUE(l->addresses.empty());
  }
}

TEST_F(Lookups, SimulatedAnswers) {
  Network::SetSimulated(true);
  struct Case {
    engine::net::DnsBehaviour behaviour;
    float delay;
    bool offline;
    int framesBeforeDone;  // -1 never
    bool succeeded;
  };
  using B = engine::net::DnsBehaviour;
  // The delay is counted in frames of 1/60 s, so 1.0 s means about 60 frames. The last row shows
  // that an offline device beats a resolver set to Ok.
  const Case cases[] = {
      {B::Ok, 0, false, 1, true},
      {B::Fail, 0, false, 1, false},
      {B::Fail, 1.0f, false, 60, false},
      {B::Hang, 0, false, -1, false},
      {B::Ok, 0, true, 1, false},  // the device reports no network
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.behaviour));
    // Set anew for each row, since the value would otherwise carry over from the row before.
    engine::Application::SetInternetReachability(c.offline ? engine::NetworkReachability::NotReachable
                                                           : engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    Network::SetDns(c.behaviour, c.delay);
    auto l = Dns::Resolve("www.example.com");
    int frames = 0;
    // The cap of 200 is well above the longest expected wait of 60 frames, and it is what ends the
    // loop for the row that hangs.
    while (!l->isDone && frames < 200) {
      t.Frames(1);
      ++frames;
    }
    if (c.framesBeforeDone < 0) {
      EXPECT_FALSE(l->isDone);
    } else {
      EXPECT_TRUE(l->isDone);
      // One frame of slack allows for rounding when the delay is added up frame by frame.
      EXPECT_NEAR(frames, c.framesBeforeDone, 1);
      EXPECT_EQ(l->succeeded, c.succeeded);
    }
  }
}

TEST_F(Lookups, SimulatedWebAnswersOnlyOtherHosts) {
  Network::SetSimulated(true);
  engine::Clock::SetFixed("2026-12-27T21:00:00+07:00");
  auto r = WebRequest::Get("https://www.example.com/");
  t.Frames(2);
  ASSERT_TRUE(r->isDone);
  // The simulated Date header follows the fixed clock, turned into GMT: 21:00 at +07:00 is 14:00.
  EXPECT_EQ(r->GetResponseHeader("date").value_or(""), "Sun, 27 Dec 2026 14:00:00 GMT");
  // The new behaviour applies to the request made after it; the earlier one has already finished.
  Network::SetWeb(engine::net::WebBehaviour::Fail);
  r = WebRequest::Get("https://www.example.com/");
  t.Frames(2);
  EXPECT_EQ(r->error(), "Could not resolve host: www.example.com");

  LoopbackHttpServer server(Route);  // this machine's own hosts are really fetched
  r = WebRequest::Get(server.Url("/text"));
  ASSERT_TRUE(WaitDone(t, *r));
  EXPECT_EQ(r->text(), "hello");
}

}  // namespace

// Nothing committed is lost: the game plays the career script from a fresh install and is killed with
// SIGKILL at a random moment, at least 50 times. After each kill the settings file must open cleanly
// and hold exactly what the last save before the kill committed (or, when the kill fell inside a save,
// what that save was writing): never a half-written save, never an older one.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"

namespace {

namespace fs = std::filesystem;
using Snapshot = std::map<std::string, engine::PrefsValue>;
using Clock = std::chrono::steady_clock;

// The child reports each save over a pipe: 'I' and the values it is about to commit, then 'D' once
// the commit succeeded.
void Put(std::string& out, const void* p, size_t n) { out.append(static_cast<const char*>(p), n); }
void PutString(std::string& out, const std::string& s) {
  const uint32_t n = static_cast<uint32_t>(s.size());
  Put(out, &n, sizeof n);
  out += s;
}

std::string Encode(const engine::PrefsStore& store) {
  std::string out;
  for (const auto& [key, value] : store.AllValues()) {
    PutString(out, key);
    const char type = static_cast<char>(value.index());
    out += type;
    if (const int* i = std::get_if<int>(&value)) Put(out, i, sizeof *i);
    else if (const float* f = std::get_if<float>(&value)) Put(out, f, sizeof *f);
    else PutString(out, std::get<std::string>(value));
  }
  return out;
}

struct Reader {
  const std::string& s;
  size_t at = 0;
  bool Take(void* p, size_t n) {
    if (at + n > s.size()) return false;
    std::memcpy(p, s.data() + at, n);
    at += n;
    return true;
  }
  bool TakeString(std::string& out) {
    uint32_t n;
    if (!Take(&n, sizeof n) || at + n > s.size()) return false;
    out.assign(s, at, n);
    at += n;
    return true;
  }
};

std::optional<Snapshot> Decode(const std::string& payload) {
  Snapshot out;
  Reader r{payload};
  while (r.at < payload.size()) {
    std::string key;
    char type;
    if (!r.TakeString(key) || !r.Take(&type, 1)) return std::nullopt;
    if (type == 0) {
      int i;
      if (!r.Take(&i, sizeof i)) return std::nullopt;
      out[key] = i;
    } else if (type == 1) {
      float f;
      if (!r.Take(&f, sizeof f)) return std::nullopt;
      out[key] = f;
    } else {
      std::string v;
      if (!r.TakeString(v)) return std::nullopt;
      out[key] = v;
    }
  }
  return out;
}

void WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) _exit(70);
    done += static_cast<size_t>(n);
  }
}

// Runs the career script in a child; returns its pid and the read end of its report pipe.
pid_t StartCareer(const fs::path& data, int& reports) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t child = fork();
  if (child != 0) {
    close(fds[1]);
    reports = fds[0];
    return child;
  }
  close(fds[0]);
  app::Options o;
  o.headless = true;
  o.dataDir = data;
  o.assetsDir = GAME_ASSETS_DIR;
  o.script = CAREER_SCRIPT;
  o.logLevel = "off";
  app::GameApp game(o);
  const int out = fds[1];
  game.prefs().SetCommitObserver([&game, out](bool committed) {
    std::string message(1, committed ? 'D' : 'I');
    const std::string payload = committed ? std::string() : Encode(game.prefs());
    PutString(message, payload);
    WriteAll(out, message);
  });
  const int rc = game.Run();
  _exit(rc == 0 ? 0 : 60);
}

// Reads what the child has sent so far; blocks until `until` (or EOF when until is null).
void Drain(int fd, std::string& into, std::optional<Clock::time_point> until) {
  char buf[65536];
  for (;;) {
    int timeout = -1;
    if (until) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*until - Clock::now()).count();
      if (left <= 0) return;
      timeout = static_cast<int>(left);
    }
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, timeout) <= 0) {
      if (until) continue;
      return;
    }
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return;
    into.append(buf, static_cast<size_t>(n));
  }
}

struct Saves {
  std::optional<Snapshot> committed;  // the last save reported done
  std::optional<Snapshot> inFlight;   // a save begun and not reported done
  int count = 0;
};

Saves Parse(const std::string& stream) {
  Saves s;
  Reader r{stream};
  char kind;
  std::string payload;
  while (r.Take(&kind, 1) && r.TakeString(payload)) {
    if (kind == 'I') {
      s.inFlight = Decode(payload);
    } else if (kind == 'D' && s.inFlight) {
      s.committed = std::move(s.inFlight);
      s.inFlight.reset();
      ++s.count;
    }
  }
  // A message cut off by the kill is a save that had not begun reporting done: its values are unknown,
  // but it was reported before its commit started, so the file can only hold the last complete state.
  return s;
}

bool Same(const Snapshot& a, const Snapshot& b) {
  if (a.size() != b.size()) return false;
  for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
    if (ia->first != ib->first || ia->second.index() != ib->second.index()) return false;
    if (const float* f = std::get_if<float>(&ia->second)) {
      if (std::memcmp(f, &std::get<float>(ib->second), sizeof *f) != 0) return false;
    } else if (!(ia->second == ib->second)) {
      return false;
    }
  }
  return true;
}

std::string Describe(const Snapshot& s) {
  std::string out;
  for (const auto& [k, v] : s) {
    out += k + "=";
    if (const int* i = std::get_if<int>(&v)) out += std::to_string(*i);
    else if (const float* f = std::get_if<float>(&v)) out += std::to_string(*f);
    else out += '"' + std::get<std::string>(v) + '"';
    out += " ";
  }
  return out;
}

TEST(CareerKill, EveryCommittedSettingSurvivesAKillAtAnyMoment) {
  const fs::path root = fs::temp_directory_path() / ("career-kill-" + std::to_string(getpid()));
  fs::remove_all(root);

  // One undisturbed play shows how long the script takes and that it passes.
  auto start = Clock::now();
  int reports = -1;
  pid_t child = StartCareer(root / "whole", reports);
  ASSERT_GT(child, 0);
  std::string stream;
  Drain(reports, stream, std::nullopt);
  close(reports);
  int status = 0;
  waitpid(child, &status, 0);
  const double playSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the career script fails on its own: " << status;
  const int wholeSaves = Parse(stream).count;
  ASSERT_GT(wholeSaves, 5) << "the script saves too rarely to test anything";

  std::mt19937 rng(20261227);
  // The kill moment is drawn over the shortest whole play seen so far: on a loaded machine the first
  // play can take many times longer than later ones, and most rounds would then finish before the kill.
  double window = playSeconds;
  int kills = 0, inFlightKills = 0;
  for (int round = 0; kills < 50 && round < 150; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const fs::path data = root / std::to_string(round);
    const auto roundStart = Clock::now();
    child = StartCareer(data, reports);
    ASSERT_GT(child, 0);
    stream.clear();
    std::uniform_real_distribution<double> when(0.0, window);
    Drain(reports, stream, Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>(when(rng))));
    kill(child, SIGKILL);
    Drain(reports, stream, std::nullopt);
    close(reports);
    waitpid(child, &status, 0);
    if (!WIFSIGNALED(status)) {  // it finished first
      window = std::min(window, std::chrono::duration<double>(Clock::now() - roundStart).count());
      continue;
    }
    ++kills;

    const Saves saves = Parse(stream);
    engine::Log::ClearCaptured();
    engine::PrefsStore store;
    ASSERT_TRUE(store.Open(data / "prefs.db"));
    size_t errors = 0;
    for (const auto& line : engine::Log::Captured()) errors += line.level == engine::LogLevel::Error;
    EXPECT_EQ(errors, 0u) << "the file left by the kill does not open cleanly";
    Snapshot found;
    for (auto& [k, v] : store.AllValues()) found[k] = v;
    const Snapshot none;
    const Snapshot& committed = saves.committed ? *saves.committed : none;
    const bool matches = Same(found, committed) || (saves.inFlight && Same(found, *saves.inFlight));
    inFlightKills += saves.inFlight && Same(found, *saves.inFlight) && !Same(found, committed);
    EXPECT_TRUE(matches) << "after " << saves.count << " saves the file holds:\n  " << Describe(found)
                         << "\nthe last committed save:\n  " << Describe(committed);
    store.Close();
    fs::remove_all(data);
  }
  EXPECT_GE(kills, 50);
  std::printf("%d kills over a %.2f s career play of %d saves (%d fell inside a save)\n", kills, playSeconds,
              wholeSaves, inFlightKills);
  fs::remove_all(root);
}

}  // namespace

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Counts since the last Log::ClearCaptured, so callers clear the log first when earlier steps may
// have logged errors.
size_t Errors() {
  size_t n = 0;
  for (const LogLine& line : Log::Captured()) n += line.level == LogLevel::Error;
  return n;
}

// Searches from the newest line backwards; without an error it gives an empty string, so it can be
// streamed into a failure message at no risk.
std::string LastError() {
  for (auto it = Log::Captured().rbegin(); it != Log::Captured().rend(); ++it)
    if (it->level == LogLevel::Error) return it->text;
  return {};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The standard fixes the sequence of mt19937 for a given seed, so a failing case sees the same
// bytes on the next run. The cast keeps the low 8 bits of each number.
std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(rng());
  return out;
}

// Game strings come from C strings and never hold NUL.
std::string NulFree(std::string s) {
  // Replaced rather than removed, so the string keeps its requested length.
  for (char& c : s)
    if (c == '\0') c = 'z';
  return s;
}

// A second connection to the file, the way another tool (or a crash) would see it.
class Sql {
 public:
  // SQLite creates a missing file here, which MakeDatabase relies on.
  explicit Sql(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK); }
  // Closing rolls back an open transaction and drops the locks. A temporary such as
  // Sql(file_).Query(...) therefore lets go of the file at the end of its statement.
  ~Sql() { sqlite3_close(db_); }
  Sql(const Sql&) = delete;
  Sql& operator=(const Sql&) = delete;

  // Runs every statement in `sql`; returns the first column of the last row produced.
  std::string Query(const std::string& sql) {
    std::string last;
    const char* rest = sql.c_str();
    while (*rest) {
      sqlite3_stmt* s = nullptr;
      // The last argument moves rest past the statement just compiled, so the loop walks through
      // text such as "BEGIN IMMEDIATE; INSERT ..." one statement at a time.
      const int rc = sqlite3_prepare_v2(db_, rest, -1, &s, &rest);
      EXPECT_EQ(rc, SQLITE_OK) << sqlite3_errmsg(db_) << " in: " << sql;
      // Null after an error, and also for trailing blanks or a comment; there is nothing to step
      // in either case.
      if (!s) break;
      int step;
      while ((step = sqlite3_step(s)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(s, 0);
        // Copied at once because the pointer is valid only until the next step or finalize. SQL
        // NULL becomes an empty string.
        last = text ? reinterpret_cast<const char*>(text) : "";
      }
      // A lock held by someone else also ends the loop with a code other than DONE, and fails the
      // test here.
      EXPECT_EQ(step, SQLITE_DONE) << sqlite3_errmsg(db_) << " in: " << sql;
      // With a statement left unfinalized, sqlite3_close would refuse and the connection would
      // stay open.
      sqlite3_finalize(s);
    }
    return last;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Gives each test a folder of its own and the path of a settings file in it. SetUp does not create
// the file; a test does that by opening a store or writing bytes there.
class PrefsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    // The process id keeps test runs going on at the same time apart, the test name keeps the
    // tests within one run apart.
    dir_ = fs::temp_directory_path() / ("prefs_test_" + std::to_string(getpid()) + "_" + name);
    // A process id can come round again, so a folder left by an earlier run may be here.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "prefs.db";
    Log::ClearCaptured();
  }

  void TearDown() override {
    std::error_code ec;
    // Deleting entries needs write permission on the folder that holds them. Errors go into ec, so
    // cleaning up cannot throw.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      // A damaged file may be set aside together with its log files; those belong to the same copy
      // and must not be counted as further ones.
      if (name.starts_with("prefs.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
        out.push_back(entry.path());
    }
    // Directory order is unspecified.
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path dir_;
  fs::path file_;
};

// Picks the setter from the type the variant holds, which lets a test drive mixed types from one
// table.
void Put(PrefsStore& store, const std::string& key, const PrefsValue& value) {
  if (const int* i = std::get_if<int>(&value)) store.SetInt(key, *i);
  else if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
  else store.SetString(key, std::get<std::string>(value));
}

// Floats by bits: -0 must not pass for 0, and NaN must equal itself.
void ExpectSame(const PrefsValue& got, const PrefsValue& want) {
  // Stops here on a type mismatch, since std::get below would throw.
  ASSERT_EQ(got.index(), want.index());
  if (const float* f = std::get_if<float>(&want)) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(got)), std::bit_cast<std::uint32_t>(*f))
        << "want " << *f << " got " << std::get<float>(got);
  } else {
    EXPECT_TRUE(got == want);  // not EXPECT_EQ: large strings would flood the output
  }
}

// The int default is the wanted value with its lowest bit flipped, for example 1 for 0 and -2 for
// -1, so it differs whatever the value is.
void ExpectHolds(const PrefsStore& store, const std::string& key, const PrefsValue& want) {
  SCOPED_TRACE("key '" + key + "'");
  ASSERT_TRUE(store.HasKey(key));
  // The defaults differ from every stored value, so a wrongly missed key cannot pass.
  if (std::holds_alternative<int>(want)) ExpectSame(store.GetInt(key, std::get<int>(want) ^ 1), want);
  else if (std::holds_alternative<float>(want)) ExpectSame(store.GetFloat(key, 12345.f), want);
  else ExpectSame(store.GetString(key, "<missing>"), want);
}

TEST_F(PrefsStoreTest, ValuesRoundTripExactlyInMemoryAndThroughTheFile) {
  using F = std::numeric_limits<float>;
  std::string allBytes;
  // Starts at 1 because stored strings hold no NUL.
  for (int c = 1; c < 256; ++c) allBytes += static_cast<char>(c);
  // The floats are picked so that a detour through decimal text or a plain == would show: the
  // denormals, -0, and a NaN with its own bit pattern. 16777215 * 1024 uses all 24 significant
  // bits of a float.
  const std::vector<std::pair<std::string, PrefsValue>> table = {
      {"int zero", 0},
      {"int minus one", -1},
      {"int min", std::numeric_limits<int>::min()},
      {"int max", std::numeric_limits<int>::max()},
      {"float zero", 0.f},
      {"float negative zero", -0.f},
      {"float smallest denormal", F::denorm_min()},
      {"float largest denormal", std::nextafter(F::min(), 0.f)},
      {"float smallest normal", F::min()},
      {"float max", F::max()},
      {"float lowest", F::lowest()},
      {"float tenth", 0.1f},
      {"float large integer", 16777215.f * 1024.f},
      {"float infinity", F::infinity()},
      {"float minus infinity", -F::infinity()},
      {"float nan", F::quiet_NaN()},
      {"float nan with payload", std::bit_cast<float>(0xffc12345u)},
      {"string empty", ""s},
      {"string plain", "Tcoins"s},
      {"string padded", "  blanks both sides  "s},
      {"string unicode", "Gr\u00f6\u00dfe \u65e5\u672c\u8a9e \U0001F697"s},
      {"string every non-NUL byte", allBytes},
      {"string not UTF-8", "\xff\xfe\xc3(\x80"s},
      {"string large", NulFree(RandomBytes(100000, 7))},
  };

  {
    PrefsStore store;
    ASSERT_TRUE(store.Open(file_));
    // All values are written before the first is checked, so a key that overwrites another one is
    // noticed.
    for (const auto& [key, value] : table) Put(store, key, value);
    for (const auto& [key, value] : table) ExpectHolds(store, key, value);
    EXPECT_TRUE(store.Commit());
  }

  PrefsStore reopened;
  // A second store with nothing in memory, so what it returns was read from the file.
  ASSERT_TRUE(reopened.Open(file_));
  EXPECT_EQ(Errors(), 0u) << LastError();
  for (const auto& [key, value] : table) ExpectHolds(reopened, key, value);

  auto sorted = table;
  // Compares keys alone; they are unique, and ordering by value as well would run into NaN.
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const auto all = reopened.AllValues();
  ASSERT_EQ(all.size(), sorted.size());
  for (size_t n = 0; n < all.size(); ++n) {
    EXPECT_EQ(all[n].first, sorted[n].first);
    ExpectSame(all[n].second, sorted[n].second);
  }
  EXPECT_EQ(Sql(file_).Query("PRAGMA integrity_check"), "ok");
}

TEST_F(PrefsStoreTest, MissingKeysGiveTheCallersDefault) {
  // A store that was never opened has to work as plain memory and give the same answers as one
  // with a file.
  PrefsStore unopened;
  PrefsStore opened;
  ASSERT_TRUE(opened.Open(file_));
  for (PrefsStore* store : {&unopened, &opened}) {
    EXPECT_FALSE(store->HasKey("Tcoins"));
    EXPECT_EQ(store->GetInt("Tcoins"), 0);
    EXPECT_EQ(store->GetInt("Tcoins", 500), 500);
    EXPECT_EQ(store->GetFloat("Volume"), 0.f);
    EXPECT_EQ(store->GetFloat("Volume", 0.8f), 0.8f);
    EXPECT_EQ(store->GetString("Name"), "");
    EXPECT_EQ(store->GetString("Name", "Driver"), "Driver");

    store->SetInt("Tcoins", 20);
    EXPECT_TRUE(store->HasKey("Tcoins"));
    EXPECT_EQ(store->GetInt("Tcoins", 500), 20);
    store->DeleteKey("Tcoins");
    EXPECT_FALSE(store->HasKey("Tcoins"));
    EXPECT_EQ(store->GetInt("Tcoins", 500), 500);
  }
}

TEST_F(PrefsStoreTest, KeysDifferingInAnyByteStayDistinctAcrossReopen) {
  // Pairs that a careless comparison would merge: trailing blanks, letter case, a tab, two Unicode
  // spellings of the same word, bytes that are not UTF-8, and the empty key.
  const std::vector<std::string> keys = {
      "CanShowMREC",   "CanShowMREC  ", "CanShowMREC ",  " CanShowMREC",
      "canshowmrec",   "CanShowMREC\t", "caf\xc3\xa9",   "cafe\xcc\x81",  // composed vs decomposed
      "\xff\xfe",      "\x7f",          "",
  };
  {
    PrefsStore store;
    ASSERT_TRUE(store.Open(file_));
    for (size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i) + 100);
  }
  PrefsStore store;
  ASSERT_TRUE(store.Open(file_));
  // Values start at 100, so the default of -1 cannot be taken for a stored one.
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store.GetInt(keys[i], -1), static_cast<int>(i) + 100) << i;
  // Three trailing blanks, while the stored keys have none, one and two.
  EXPECT_FALSE(store.HasKey("CanShowMREC   "));

  // Sorted as unsigned bytes, so a JSON dump lists high-bit keys last and the same on every platform.
  std::vector<std::string> sorted = keys;
  // std::string compares bytes as unsigned, so the empty key comes first and 0xff last even where
  // char is signed.
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::string> dumped;
  for (const auto& [key, value] : store.AllValues()) dumped.push_back(key);
  EXPECT_EQ(dumped, sorted);
  EXPECT_EQ(dumped.back(), "\xff\xfe");
}

TEST_F(PrefsStoreTest, ReadingAKeyAsAnotherTypeGivesTheDefault) {
  PrefsStore store;
  ASSERT_TRUE(store.Open(file_));
  store.SetInt("int", 7);
  store.SetFloat("float", 7.f);
  store.SetString("string", "7");

  // No conversion takes place, not even where it would be exact, as with 7 and 7.0.
  EXPECT_EQ(store.GetFloat("int", -1.f), -1.f);
  EXPECT_EQ(store.GetString("int", "d"), "d");
  EXPECT_EQ(store.GetInt("float", -1), -1);
  EXPECT_EQ(store.GetString("float", "d"), "d");
  EXPECT_EQ(store.GetInt("string", -1), -1);
  EXPECT_EQ(store.GetFloat("string", -1.f), -1.f);

  // Writing another type replaces the key rather than adding a second value next to it.
  store.SetFloat("int", 2.5f);
  store.SetString("float", "now text");
  // Reopening makes the checks below look at the stored rows, where a leftover of the old type
  // would show.
  store.Close();
  ASSERT_TRUE(store.Open(file_));
  EXPECT_EQ(store.GetInt("int", -1), -1);
  EXPECT_EQ(store.GetFloat("int", -1.f), 2.5f);
  EXPECT_EQ(store.GetFloat("float", -1.f), -1.f);
  EXPECT_EQ(store.GetString("float"), "now text");
  EXPECT_EQ(store.AllValues().size(), 3u);
}

TEST_F(PrefsStoreTest, DeletesAreSavedLikeWrites) {
  PrefsStore store;
  ASSERT_TRUE(store.Open(file_));
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  store.SetInt("c", 3);
  // Puts the three rows in the file first; otherwise the deletes below would cancel unsaved writes
  // and test nothing about the file.
  ASSERT_TRUE(store.Commit());

  store.DeleteKey("b");
  store.DeleteKey("c");
  store.SetInt("c", 30);  // deleted and written again before the save
  store.Close();
  ASSERT_TRUE(store.Open(file_));
  EXPECT_EQ(store.GetInt("a"), 1);
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_EQ(store.GetInt("c"), 30);

  store.DeleteAll();
  EXPECT_TRUE(store.AllValues().empty());
  // Set after the wipe and before the save, so the wipe has to reach the file first or it would
  // take this key along.
  store.SetInt("after wipe", 4);
  store.Close();
  ASSERT_TRUE(store.Open(file_));
  ASSERT_EQ(store.AllValues().size(), 1u);
  EXPECT_EQ(store.GetInt("after wipe"), 4);
}

TEST_F(PrefsStoreTest, OnlyRealChangesMakeTheStoreDirty) {
  PrefsStore store;
  ASSERT_TRUE(store.Open(file_));
  EXPECT_FALSE(store.dirty());
  // Deleting what is not there changes nothing, so there must be nothing to save.
  store.DeleteAll();
  store.DeleteKey("missing");
  EXPECT_FALSE(store.dirty());

  store.SetInt("i", 1);
  store.SetFloat("f", 0.f);
  store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  store.SetString("s", "x");
  EXPECT_TRUE(store.dirty());
  ASSERT_TRUE(store.Commit());
  EXPECT_FALSE(store.dirty());

  store.SetInt("i", 1);
  store.SetFloat("f", 0.f);
  // NaN is unequal to itself under ==, so a store comparing that way would be dirty again after
  // each such call.
  store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  store.SetString("s", "x");
  EXPECT_FALSE(store.dirty());

  struct Change {
    const char* what;
    std::function<void(PrefsStore&)> apply;
  };
  // Applied in this order to one store, each building on the last: the type change needs the int 2
  // set by the first, and the final wipe needs keys that are still there. Zero to negative zero is
  // the opposite of the NaN case: equal under ==, but different bits.
  const Change changes[] = {
      {"new int", [](PrefsStore& s) { s.SetInt("i", 2); }},
      {"zero to negative zero", [](PrefsStore& s) { s.SetFloat("f", -0.f); }},
      {"same digits, other type", [](PrefsStore& s) { s.SetFloat("i", 2.f); }},
      {"delete", [](PrefsStore& s) { s.DeleteKey("s"); }},
      {"delete all", [](PrefsStore& s) { s.DeleteAll(); }},
  };
  for (const Change& change : changes) {
    change.apply(store);
    EXPECT_TRUE(store.dirty()) << change.what;
    EXPECT_TRUE(store.Commit()) << change.what;
    EXPECT_FALSE(store.dirty()) << change.what;
  }
}

TEST_F(PrefsStoreTest, CommitWritesOnlyTheChangedKeys) {
  PrefsStore store;
  ASSERT_TRUE(store.Open(file_));
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  ASSERT_TRUE(store.Commit());

  Sql other(file_);
  // For one connection this number changes when another connection commits to the file, and not
  // through its own writes. It therefore shows commits by the store and ignores the UPDATE made
  // through other.
  const std::string before = other.Query("PRAGMA data_version");
  EXPECT_TRUE(store.Commit());  // nothing pending: the file must not be touched
  EXPECT_EQ(other.Query("PRAGMA data_version"), before);

  // Changed behind the store's back; a commit that rewrote every key would undo this.
  other.Query("UPDATE prefs SET i = 99 WHERE key = CAST('b' AS BLOB)");
  store.SetInt("a", 3);
  ASSERT_TRUE(store.Commit());
  EXPECT_NE(other.Query("PRAGMA data_version"), before);
  store.Close();

  // The store still has b = 2 in memory, so the 99 can be seen only after loading the file again.
  ASSERT_TRUE(store.Open(file_));
  EXPECT_EQ(store.GetInt("a"), 3);
  EXPECT_EQ(store.GetInt("b"), 99);
}

TEST_F(PrefsStoreTest, FailedCommitKeepsTheChangesForTheNextOne) {
  PrefsStore store;
  ASSERT_TRUE(store.Open(file_));
  store.SetInt("kept", 5);
  {
    Sql other(file_);
    // SQLite allows one writer at a time; this open transaction makes the store's commit fail
    // without harming the file.
    other.Query("BEGIN IMMEDIATE; INSERT INTO prefs (key, type, i) VALUES (CAST('other' AS BLOB), 0, 1)");
    EXPECT_FALSE(store.Commit());
    EXPECT_EQ(Errors(), 1u);
    EXPECT_NE(LastError().find(file_.string()), std::string::npos) << LastError();
    EXPECT_TRUE(store.dirty());
    EXPECT_EQ(store.GetInt("kept"), 5);
    // Frees the write lock and discards the inserted row. The next Commit then has to save the
    // change it failed to save before.
    other.Query("ROLLBACK");
  }
  EXPECT_TRUE(store.Commit());
  EXPECT_FALSE(store.dirty());
  store.Close();
  ASSERT_TRUE(store.Open(file_));
  EXPECT_EQ(store.GetInt("kept"), 5);
}

TEST_F(PrefsStoreTest, CloseDestructionAndReopeningSaveThePendingChanges) {
  const fs::path second = dir_ / "second.db";
  {
    PrefsStore store;
    ASSERT_TRUE(store.Open(file_));
    // No Commit and no Close: saving is left to the destructor.
    store.SetInt("by destructor", 1);
  }
  {
    PrefsStore store;
    ASSERT_TRUE(store.Open(file_));
    store.SetInt("by open", 2);
    // Opening another file first has to save the pending change to the old one, which is checked
    // at the end of the test.
    ASSERT_TRUE(store.Open(second));
    EXPECT_FALSE(store.HasKey("by destructor"));  // a different file starts from its own contents
    store.SetInt("in second", 3);
    store.Close();
    // After Close the values are gone from memory too, and the store is back to having no file.
    EXPECT_TRUE(store.AllValues().empty());
    EXPECT_FALSE(store.persistent());
  }
  PrefsStore store;
  ASSERT_TRUE(store.Open(file_));
  EXPECT_EQ(store.GetInt("by destructor"), 1);
  EXPECT_EQ(store.GetInt("by open"), 2);
  EXPECT_FALSE(store.HasKey("in second"));
  ASSERT_TRUE(store.Open(second));
  EXPECT_EQ(store.GetInt("in second"), 3);
}

TEST_F(PrefsStoreTest, KeysWithNulAreRefused) {
  PrefsStore store;
  ASSERT_TRUE(store.Open(file_));
  // The length is passed because the constructor would otherwise stop at the NUL and make the key
  // "Tc".
  const std::string key("Tc\0oins", 7);
  store.SetInt(key, 1);
  store.SetFloat(key, 1.f);
  store.SetString(key, "x");
  EXPECT_FALSE(store.HasKey(key));
  // The key must not be cut short at the NUL and stored under its first part either.
  EXPECT_FALSE(store.HasKey("Tc"));
  EXPECT_FALSE(store.dirty());
  EXPECT_TRUE(Log::Contains("NUL"));
}

// The child writes, commits, writes more and dies without any chance to clean up.
TEST_F(PrefsStoreTest, KilledProcessLosesOnlyUncommittedWrites) {
  constexpr int kCommitted = 500;
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // The child leaves through _exit, never by returning, as it would otherwise carry on with the
    // parent's test run. The exit codes tell which step failed.
    PrefsStore store;
    if (!store.Open(file_)) _exit(2);
    for (int i = 0; i < kCommitted; ++i) store.SetInt("committed " + std::to_string(i), i);
    store.SetString("name", "saved");
    if (!store.Commit()) _exit(3);
    // Pending changes of several kinds: new keys, an overwritten value, a deleted key and a
    // changed string. None may show up later.
    for (int i = 0; i < kCommitted; ++i) store.SetInt("pending " + std::to_string(i), i);
    store.SetInt("committed 0", -1);
    store.DeleteKey("committed 1");
    store.SetString("name", "never saved");
    // SIGKILL cannot be caught and no destructor runs, so the store gets no chance to save.
    raise(SIGKILL);
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Confirms that the child got as far as the kill; an early _exit would leave a file that proves
  // nothing.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

  EXPECT_EQ(Sql(file_).Query("PRAGMA integrity_check"), "ok");
  PrefsStore store;
  ASSERT_TRUE(store.Open(file_));
  EXPECT_EQ(Errors(), 0u) << LastError();
  // The 500 numbers plus "name".
  EXPECT_EQ(store.AllValues().size(), static_cast<size_t>(kCommitted) + 1);
  // The default is -2 because the child wrote -1 into "committed 0" without saving it.
  for (int i = 0; i < kCommitted; ++i) EXPECT_EQ(store.GetInt("committed " + std::to_string(i), -2), i);
  EXPECT_EQ(store.GetString("name"), "saved");
  EXPECT_FALSE(store.HasKey("pending 0"));
}

// Killed at random moments while saving in a loop: every save is all-or-nothing.
TEST_F(PrefsStoreTest, KillDuringCommitsNeverLeavesAHalfWrittenSave) {
  constexpr int kKeys = 200;
  std::mt19937 rng(42);
  // The rounds share one file, so from the second on the child opens what the last kill left and
  // continues from the generation stored there.
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // The pipe tells the parent that saving is under way. Without it the kill could come before
    // the first commit, when there is no save to check.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      close(ready[0]);
      PrefsStore store;
      if (!store.Open(file_)) _exit(2);
      // Runs until killed. Each pass gives all keys the same number and saves them in a single
      // commit.
      for (int generation = store.GetInt("generation") + 1;; ++generation) {
        store.SetInt("generation", generation);
        for (int k = 0; k < kKeys; ++k) store.SetInt("key " + std::to_string(k), generation);
        if (!store.Commit()) _exit(3);
        // Sends a byte at generations 1, 51, 101 and so on, so a later round may do up to 50 saves
        // before the parent goes on.
        if (generation % 50 == 1 && write(ready[1], "x", 1) != 1) _exit(4);
      }
    }
    // With this copy of the write end closed, read returns 0 if the child exits early, instead of
    // waiting forever.
    close(ready[1]);
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    // Up to 20 ms, so that the kill can fall into different moments of a save.
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(rng)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Does not insist on SIGKILL: the parent has closed the read end, so a later byte from the
    // child may already have ended it with SIGPIPE.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child status " << status;

    EXPECT_EQ(Sql(file_).Query("PRAGMA integrity_check"), "ok");
    PrefsStore store;
    ASSERT_TRUE(store.Open(file_));
    const int generation = store.GetInt("generation");
    EXPECT_GE(generation, 1);
    // A save that was half applied would leave some keys a generation behind the others.
    for (int k = 0; k < kKeys; ++k) ASSERT_EQ(store.GetInt("key " + std::to_string(k)), generation) << k;
  }
}

struct DamageCase {
  const char* name;
  // Leaves a damaged file at the given path; the folder is empty when it is called.
  std::function<void(const fs::path&)> make;
};

// A real settings file with enough rows to span several pages.
void MakeBigStore(const fs::path& file) {
  PrefsStore store;
  ASSERT_TRUE(store.Open(file));
  // The rows reach the file when the store is destroyed at the end of this function.
  for (int i = 0; i < 2000; ++i) store.SetString("key " + std::to_string(i), std::string(40, 'a' + i % 26));
}

void MakeDatabase(const fs::path& file, const std::string& sql) { Sql(file).Query(sql); }

// The table as the store lays it out, for tests that write rows by hand. Type 0 is an int in i,
// type 1 a float with its bits in i and its number in r, type 2 a string in s.
const std::string kTable =
    "CREATE TABLE prefs (key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, i INTEGER, r REAL, s TEXT) "
    "WITHOUT ROWID;";


const DamageCase kDamage[] = {
    {"random bytes", [](const fs::path& f) { WriteBytes(f, RandomBytes(8192, 1)); }},
    {"text file", [](const fs::path& f) { WriteBytes(f, "Tcoins=500\nVolume=0.8\n"); }},
    {"random bytes with log files",
     [](const fs::path& f) {
       WriteBytes(f, RandomBytes(4096, 2));
       // fs::path(f) makes a copy and += extends that copy, so f itself keeps its name.
       WriteBytes(fs::path(f) += "-wal", RandomBytes(4096, 3));
       WriteBytes(fs::path(f) += "-shm", RandomBytes(32768, 4));
     }},
    {"valid header, garbage after",
     [](const fs::path& f) {
       MakeBigStore(f);
       std::string bytes = ReadBytes(f);
       // The first 100 bytes are SQLite's file header. Keeping them lets the file still pass for a
       // database, so the damage shows up only further in.
       bytes.replace(100, bytes.size() - 100, RandomBytes(bytes.size() - 100, 5));
       WriteBytes(f, bytes);
     }},
    {"damaged table page",
     [](const fs::path& f) {
       MakeBigStore(f);
       std::string bytes = ReadBytes(f);
       const size_t page = 4096;
       // Overwrites bytes 12288 to 16383, the fourth page at that page size. The header stays
       // intact, as does the rest of the table.
       bytes.replace(3 * page, page, std::string(page, '\xff'));
       WriteBytes(f, bytes);
     }},
    {"truncated", [](const fs::path& f) {
       MakeBigStore(f);
       // The header now promises more pages than the file has.
       fs::resize_file(f, fs::file_size(f) / 2);
     }},
    {"another program's database", [](const fs::path& f) { MakeDatabase(f, "CREATE TABLE scores (id, name);"); }},
    {"settings table with other columns",
     [](const fs::path& f) { MakeDatabase(f, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT);"); }},
    {"damaged table page, with the log of a killed run",
     [](const fs::path& f) {
       MakeBigStore(f);
       // The files as a killed process leaves them: the log holds writes not yet folded into the file.
       const fs::path copy = fs::path(f).replace_filename("copy.db");
       {
         PrefsStore store;
         ASSERT_TRUE(store.Open(f));
         store.SetString("zzz", "in the log only");
         ASSERT_TRUE(store.Commit());
         // Copied while the store is open: closing it would fold the log into the file and remove
         // it.
         fs::copy_file(f, copy);
         fs::copy_file(fs::path(f) += "-wal", fs::path(copy) += "-wal");
       }
       fs::remove(f);
       // The closed original is replaced by the copies, under the names the store looks for.
       fs::rename(copy, f);
       fs::rename(fs::path(copy) += "-wal", fs::path(f) += "-wal");
       std::string bytes = ReadBytes(f);
       const size_t page = 4096;
       // The log stays intact, so the test can see that it is set aside along with the damaged
       // file.
       bytes.replace(3 * page, page, std::string(page, '\xff'));
       WriteBytes(f, bytes);
     }},
};

TEST_F(PrefsStoreTest, DamagedFileIsMovedAsideAndReplacedByAFreshOne) {
  for (const DamageCase& damage : kDamage) {
    SCOPED_TRACE(damage.name);
    // Starts each case empty; copies set aside by the previous case would upset the count below.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    damage.make(file_);
    // Read before Open touches the file, as the reference for the copy set aside.
    const std::string original = ReadBytes(file_);
    const bool hadLog = fs::exists(fs::path(file_) += "-wal");
    const std::string originalLog = hadLog ? ReadBytes(fs::path(file_) += "-wal") : "";
    Log::ClearCaptured();

    {
      PrefsStore store;
      // Damage is no reason to run without saving: Open succeeds with a new, empty file.
      ASSERT_TRUE(store.Open(file_));
      EXPECT_TRUE(store.persistent());
      EXPECT_TRUE(store.AllValues().empty());
      ASSERT_EQ(Errors(), 1u);
      const auto aside = AsideFiles();
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_TRUE(std::regex_match(aside[0].filename().string(), std::regex(R"(prefs\.db\.corrupt-\d+)")));
      EXPECT_TRUE(ReadBytes(aside[0]) == original);  // not EXPECT_EQ: kilobytes of binary on failure
      if (hadLog) {
        // The log has to go along under the matching name. It may hold writes the damaged file
        // lacks, and it must not be applied to the new file.
        EXPECT_TRUE(ReadBytes(fs::path(aside[0]) += "-wal") == originalLog);
      }
      EXPECT_NE(LastError().find(file_.string()), std::string::npos) << LastError();
      EXPECT_NE(LastError().find(aside[0].string()), std::string::npos) << LastError();
      store.SetInt("Tcoins", 500);
    }

    Log::ClearCaptured();
    // The second start shows that the replacement is an ordinary file: the value was saved,
    // nothing is reported and nothing more is set aside.
    PrefsStore store;
    ASSERT_TRUE(store.Open(file_));
    EXPECT_EQ(Errors(), 0u) << LastError();
    EXPECT_EQ(store.GetInt("Tcoins"), 500);
    EXPECT_EQ(AsideFiles().size(), 1u);
  }
}

TEST_F(PrefsStoreTest, RepeatedDamageKeepsEveryAsideCopy) {
  // The three copies are made right after one another, so their names must differ even without
  // time passing between them.
  for (int i = 0; i < 3; ++i) {
    WriteBytes(file_, "garbage " + std::to_string(i));
    PrefsStore store;
    EXPECT_TRUE(store.Open(file_));
  }
  const auto aside = AsideFiles();
  ASSERT_EQ(aside.size(), 3u);
  std::vector<std::string> contents;
  for (const auto& path : aside) contents.push_back(ReadBytes(path));
  // Sorted by content, because the order of the file names need not be the order in which they
  // were made.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"garbage 0", "garbage 1", "garbage 2"}));
}

TEST_F(PrefsStoreTest, UnusableLocationRunsInMemory) {
  struct Case {
    const char* name;
    // Sets up the obstacle inside dir and returns the path the store is then asked to open.
    std::function<fs::path(const fs::path& dir)> prepare;
    bool needsNonRoot;
  };
  const Case cases[] = {
      {"folder is a file",
       [](const fs::path& dir) {
         // A regular file stands where the path needs a folder, so the folder cannot be created.
         WriteBytes(dir / "blocker", "");
         return dir / "blocker" / "prefs.db";
       },
       false},
      {"file is a folder",
       [](const fs::path& dir) {
         fs::create_directories(dir / "prefs.db");
         return dir / "prefs.db";
       },
       false},
      {"file is a named pipe",
       [](const fs::path& dir) {
         fs::create_directories(dir / "pipe");
         // Opening a named pipe can block until someone opens the other end, so the store has to
         // turn it down without waiting on it.
         mkfifo((dir / "pipe" / "prefs.db").c_str(), 0600);
         return dir / "pipe" / "prefs.db";
       },
       false},
      {"log is a named pipe",
       [](const fs::path& dir) {
         fs::create_directories(dir / "piped-log");
         {
           // The block closes the store, which removes SQLite's own log and leaves that name free
           // for the pipe. The settings file itself is intact here.
           PrefsStore store;
           store.Open(dir / "piped-log" / "prefs.db");
           store.SetInt("Tcoins", 3);
         }
         mkfifo((dir / "piped-log" / "prefs.db-wal").c_str(), 0600);
         return dir / "piped-log" / "prefs.db";
       },
       false},
      {"read-only folder",
       [](const fs::path& dir) {
         fs::create_directories(dir / "locked");
         // Without write permission on the folder neither the database nor its log can be created.
         fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
         return dir / "locked" / "prefs.db";
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsNonRoot && geteuid() == 0) continue;  // root writes through permissions
    const fs::path file = c.prepare(dir_);
    Log::ClearCaptured();
    PrefsStore store;
    EXPECT_FALSE(store.Open(file));
    EXPECT_FALSE(store.persistent());
    // One error for the whole failed start, not one for each attempt or fallback.
    EXPECT_EQ(Errors(), 1u);
    EXPECT_NE(LastError().find(file.string()), std::string::npos) << LastError();

    store.SetInt("Tcoins", 10);
    store.SetString("Name", "Driver");
    EXPECT_EQ(store.GetInt("Tcoins"), 10);
    EXPECT_EQ(store.GetString("Name"), "Driver");
    // Commit fails for lack of a file but drops nothing: the values stay readable and count as
    // unsaved.
    EXPECT_FALSE(store.Commit());
    EXPECT_TRUE(store.dirty());
    store.Close();
    // Nothing here is a damaged file, so nothing may be renamed, not even the folder standing in
    // its place.
    EXPECT_TRUE(AsideFiles().empty());
  }
}

TEST_F(PrefsStoreTest, FileLockedByAnotherProcessIsLeftAlone) {
  {
    PrefsStore store;
    ASSERT_TRUE(store.Open(file_));
    store.SetInt("Tcoins", 77);
  }
  {
    Sql other(file_);
    // Exclusive locking mode keeps out readers too, which BEGIN EXCLUSIVE alone does not do when a
    // write-ahead log is used. The UPDATE forces a real write while leaving the values as they
    // are.
    other.Query("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET type = type;");
    Log::ClearCaptured();
    PrefsStore store;
    EXPECT_FALSE(store.Open(file_));
    EXPECT_EQ(Errors(), 1u);
    EXPECT_TRUE(store.AllValues().empty());
    // A file that is merely locked must not be mistaken for a damaged one; moving it would take it
    // away from the program using it.
    EXPECT_TRUE(AsideFiles().empty());
    // In exclusive mode the locks outlast the COMMIT; they go when the connection closes at the
    // end of this block.
    other.Query("COMMIT");
  }
  PrefsStore store;
  ASSERT_TRUE(store.Open(file_));
  EXPECT_EQ(store.GetInt("Tcoins"), 77);
}

// A row that is not a valid setting costs only that setting: the rest load, the bad rows are
// reported once and dropped, and a copy of the file as it was stays beside it.
TEST_F(PrefsStoreTest, UnreadableRowsAreDroppedAndEveryOtherSettingKept) {
  struct Case {
    const char* fault;
    // In the order type, i, r, s.
    const char* row;  // the values after the key 'bad'
  };
  // The two values of 4294967296 are 2 to the 32nd, which becomes 0 when cut to 32 bits. As a type
  // it would then pass for an int, and as a value for a valid 0, so the range has to be checked
  // before narrowing. The row with 1.5 in r has no bits in i, and r alone is not enough to restore
  // a float.
  const Case cases[] = {
      {"unknown value type", "9, 1, NULL, NULL"},
      {"type beyond 32 bits", "4294967296, 1, NULL, NULL"},
      {"type stored as text", "'int', 1, NULL, NULL"},
      {"int out of range", "0, 4294967296, NULL, NULL"},
      {"int stored as text", "0, 'seven', NULL, NULL"},
      {"float without its bits", "1, NULL, 1.5, NULL"},
      {"float bits out of range", "1, -1, NULL, NULL"},
      {"string without text", "2, NULL, NULL, NULL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Three good rows of different types and one bad one; the message checked below counts those
    // three.
    MakeDatabase(file_, kTable +
                            "INSERT INTO prefs VALUES (CAST('Tcoins' AS BLOB), 0, 500, NULL, NULL);"
                            "INSERT INTO prefs VALUES (CAST('Name' AS BLOB), 2, NULL, NULL, 'Driver');"
                            "INSERT INTO prefs VALUES (CAST('Volume' AS BLOB), 1, " +
                            std::to_string(std::bit_cast<std::uint32_t>(0.25f)) +
                            ", 0.25, NULL);"
                            "INSERT INTO prefs VALUES (CAST('bad' AS BLOB), " +
                            c.row + ");");
    const std::string original = ReadBytes(file_);
    Log::ClearCaptured();
    {
      PrefsStore store;
      EXPECT_TRUE(store.Open(file_));
      EXPECT_TRUE(store.persistent());
      EXPECT_EQ(store.GetInt("Tcoins"), 500);
      EXPECT_EQ(store.GetString("Name"), "Driver");
      EXPECT_EQ(store.GetFloat("Volume"), 0.25f);
      EXPECT_FALSE(store.HasKey("bad"));
      ASSERT_EQ(Errors(), 1u);
      EXPECT_NE(LastError().find("'bad'"), std::string::npos) << LastError();
      EXPECT_NE(LastError().find("kept the other 3"), std::string::npos) << LastError();
      const auto aside = AsideFiles();
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_NE(LastError().find(aside[0].string()), std::string::npos) << LastError();
      // Unlike a damaged file, this one stays in use, so what lies beside it is a copy taken
      // before the bad row was dropped.
      EXPECT_TRUE(ReadBytes(aside[0]) == original) << "the copy is the file as it was";
      store.SetInt("Tcoins", 501);
    }
    // Reported once: the next start finds a clean file.
    Log::ClearCaptured();
    PrefsStore store;
    EXPECT_TRUE(store.Open(file_));
    EXPECT_EQ(Errors(), 0u) << LastError();
    EXPECT_EQ(store.GetInt("Tcoins"), 501);
    EXPECT_EQ(store.GetString("Name"), "Driver");
    // Still one copy: the second start had nothing to repair.
    EXPECT_EQ(AsideFiles().size(), 1u);
  }
}

// A settings table with a column more, a column less or other column types (an older or newer
// game, a hand edit) keeps every row its columns can still give; the table is rebuilt as the game's
// own, and a copy of the file as it was stays beside it.
TEST_F(PrefsStoreTest, ATableWithOtherColumnsKeepsEveryRowItCanRead) {
  const std::string volumeBits = std::to_string(std::bit_cast<std::uint32_t>(0.25f));
  struct Case {
    const char* what;
    std::string table;  // creates `prefs` and fills it with Tcoins 500, Name "Driver" and Volume 0.25
    std::vector<const char*> kept;
    const char* errorHas;
  };
  auto rows = [&](const std::string& columns, const std::string& tcoins, const std::string& name,
                  const std::string& volume) {
    return "INSERT INTO prefs (" + columns + ") VALUES (" + tcoins + "), (" + name + "), (" + volume + ");";
  };
  const std::string all = "key, type, i, r, s";
  const std::string full = rows(all, "CAST('Tcoins' AS BLOB), 0, 500, NULL, NULL", "'Name', 2, NULL, NULL, 'Driver'",
                                "'Volume', 1, " + volumeBits + ", 0.25, NULL");
  const Case cases[] = {
      {"an extra column",
       "CREATE TABLE prefs (key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, i INTEGER, r REAL, s TEXT, "
       "synced INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID;" + full,
       {"Tcoins", "Name", "Volume"},
       "with 'synced'"},
      {"no r column", "CREATE TABLE prefs (key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, i INTEGER, s TEXT);" +
                          rows("key, type, i, s", "'Tcoins', 0, 500, NULL", "'Name', 2, NULL, 'Driver'",
                               "'Volume', 1, " + volumeBits + ", NULL"),
       {"Tcoins", "Name", "Volume"},
       "without 'r'"},
      {"no s column, and one more",
       "CREATE TABLE prefs (key BLOB PRIMARY KEY, type INTEGER, i INTEGER, r REAL, note TEXT);" +
           rows("key, type, i, r, note", "'Tcoins', 0, 500, NULL, 'x'", "'Name', 2, NULL, NULL, 'Driver'",
                "'Volume', 1, " + volumeBits + ", 0.25, NULL"),
       {"Tcoins", "Volume"},
       "without 's'; with 'note'"},
      {"columns in another order and case, other types",
       "CREATE TABLE prefs (S TEXT, R REAL, I INTEGER, Type INTEGER, KEY TEXT PRIMARY KEY);" + full,
       {"Tcoins", "Name", "Volume"},
       "with other column types"},
      {"no key column", "CREATE TABLE prefs (type INTEGER, i INTEGER, r REAL, s TEXT);" +
                            rows("type, i, r, s", "0, 500, NULL, NULL", "2, NULL, NULL, 'Driver'",
                                 "1, " + volumeBits + ", 0.25, NULL"),
       {},
       "without 'key'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    MakeDatabase(file_, c.table);
    const std::string original = ReadBytes(file_);
    auto expectKept = [&](PrefsStore& store) {
      std::vector<std::string> keys;
      for (const auto& [key, value] : store.AllValues()) keys.push_back(key);
      std::vector<std::string> want(c.kept.begin(), c.kept.end());
      std::sort(want.begin(), want.end());
      EXPECT_EQ(keys, want);
      if (store.HasKey("Tcoins")) EXPECT_EQ(store.GetInt("Tcoins"), 500);
      if (store.HasKey("Name")) EXPECT_EQ(store.GetString("Name"), "Driver");
      if (store.HasKey("Volume")) EXPECT_EQ(store.GetFloat("Volume"), 0.25f);
    };
    Log::ClearCaptured();
    {
      PrefsStore store;
      ASSERT_TRUE(store.Open(file_));
      EXPECT_TRUE(store.persistent());
      expectKept(store);
      ASSERT_EQ(Errors(), 1u);
      EXPECT_NE(LastError().find(c.errorHas), std::string::npos) << LastError();
      EXPECT_NE(LastError().find(fmt::format("kept the {} setting", c.kept.size())), std::string::npos) << LastError();
      const auto aside = AsideFiles();
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_NE(LastError().find(aside[0].string()), std::string::npos) << LastError();
      EXPECT_TRUE(ReadBytes(aside[0]) == original) << "the copy is the file as it was";
      store.SetString("Saved", "after");
    }
    // The file is the game's own now: the next start reads it without a word, with the new write.
    Log::ClearCaptured();
    PrefsStore store;
    ASSERT_TRUE(store.Open(file_));
    EXPECT_EQ(Errors(), 0u) << LastError();
    EXPECT_EQ(store.GetString("Saved"), "after");
    store.DeleteKey("Saved");
    expectKept(store);
    EXPECT_EQ(AsideFiles().size(), 1u);
  }
}

// Runs `body` in a child process as an unprivileged user, so permissions hold even for root;
// returns the child's exit code (0 when every check in it passed).
int AsUnprivilegedUser(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    // The group is changed first, since after setuid the process may no longer change it. Code 90
    // keeps a failure here apart from the numbered checks of the body.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child killed by a signal gives 100 plus the signal number, for example 109 for SIGKILL, so a
  // crash does not look like a failed check.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// Where the file can be read but not saved, the player still gets every setting.
TEST_F(PrefsStoreTest, ReadOnlyFolderLoadsEverySettingAndSaysChangesAreNotSaved) {
  struct Case {
    const char* name;
    bool leaveLog;  // a killed run left its log beside the file
  };
  // SQLite reads such a folder through a URI, in which '#', '?' and '%' would mean something else.
  for (const Case c : {Case{"clean file", false}, Case{"file with its log", true},
                       Case{"folder #2 ?x=1 100% \xc3\xa9t\xc3\xa9", false},
                       Case{"log in folder #3 ?mode=rw %41", true}}) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir_ / c.name;
    const fs::path file = folder / "prefs.db";
    fs::create_directories(folder);
    {
      PrefsStore store;
      ASSERT_TRUE(store.Open(file));
      store.SetInt("Tcoins", 900);
      store.SetString("Name", "Driver");
      ASSERT_TRUE(store.Commit());
      if (c.leaveLog) {
        // Keep the log as a killed process would: copy the files while the store is open.
        store.SetInt("Tcoins", 901);
        ASSERT_TRUE(store.Commit());
        for (const char* suffix : {"", "-wal", "-shm"})
          fs::copy_file(fs::path(file) += suffix, fs::path(folder) += std::string(".copy") + suffix);
      }
    }
    if (c.leaveLog)
      for (const char* suffix : {"", "-wal", "-shm"})
        fs::copy_file(fs::path(folder) += std::string(".copy") + suffix, fs::path(file) += suffix,
                      fs::copy_options::overwrite_existing);
    for (const auto& e : fs::directory_iterator(folder))
      fs::permissions(e.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    const int want = c.leaveLog ? 901 : 900;
    const int rc = AsUnprivilegedUser([&] {
      Log::ClearCaptured();
      PrefsStore store;
      if (store.Open(file)) return 1;
      if (store.GetInt("Tcoins") != want && !(c.leaveLog && store.GetInt("Tcoins") == 900)) return 2;
      if (store.GetString("Name") != "Driver") return 3;
      if (Errors() != 1) return 4;
      if (LastError().find("cannot be saved") == std::string::npos) return 5;
      store.SetInt("Tcoins", 1);
      if (store.Commit()) return 6;
      return 0;
    });
    EXPECT_EQ(rc, 0) << "check " << rc << " failed in the read-only run";
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_TRUE(AsideFiles().empty());
    PrefsStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetInt("Tcoins"), want) << "the file is as it was";
  }
}

// Another program holding the file for a moment at start-up costs the player nothing.
TEST_F(PrefsStoreTest, ABriefLockAtStartUpIsWaitedFor) {
  {
    PrefsStore store;
    ASSERT_TRUE(store.Open(file_));
    store.SetInt("Tcoins", 77);
  }
  // The block above has closed its store before the fork, as SQLite connections must not be
  // carried into a child process.
  int locked[2];
  ASSERT_EQ(pipe(locked), 0);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    sqlite3* db = nullptr;
    sqlite3_open(file_.c_str(), &db);
    sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET type = type;", nullptr, nullptr,
                 nullptr);
    if (write(locked[1], "x", 1) != 1) _exit(2);
    // Holds the lock for 0.6 s, well under the 3 s the parent allows for opening.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    _exit(0);
  }
  char byte;
  // Waits for the child's byte, which it sends after taking the lock, so that Open really meets a
  // locked file.
  ASSERT_EQ(read(locked[0], &byte, 1), 1);
  Log::ClearCaptured();
  PrefsStore store;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(store.Open(file_));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_EQ(Errors(), 0u) << LastError();
  EXPECT_EQ(store.GetInt("Tcoins"), 77);
  int status = 0;
  waitpid(child, &status, 0);
  close(locked[0]);
  close(locked[1]);
}

// Every write of SQLite's files fails with "disk full" while `full` is set.
class FullDisk {
 public:
  static void Install() {
    // A second call would get this wrapper back as the default file layer, and its Open would then
    // call itself without end.
    if (real_) return;
    real_ = sqlite3_vfs_find(nullptr);
    // Starts as a copy of the real layer, so paths, deletion and time work as before; the name,
    // the file size and xOpen are replaced.
    vfs_ = *real_;
    vfs_.zName = "full-disk";
    // SQLite allocates this many bytes for each open file: the wrapper's part, then the real
    // layer's.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.xOpen = Open;
    // The 1 makes it the default, so stores opened later use it without knowing. It stays
    // registered for the rest of the process and passes everything through while full is false.
    sqlite3_vfs_register(&vfs_, 1);
  }
  static inline bool full = false;

 private:
  struct File {
    // Must come first: SQLite handles the file through a pointer to this member, and R casts that
    // pointer back to File.
    sqlite3_file base;
    // The real layer's file lies directly behind this struct, in the extra room asked for through
    // szOsFile.
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };
  static sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->Real(); }
  static int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    // Null tells SQLite that there is nothing to close. It is replaced below only if the real
    // layer filled in its own methods, since SQLite then calls xClose even after a failed open.
    file->base.pMethods = nullptr;
    const int rc = real_->xOpen(real_, name, file->Real(), flags, outFlags);
    if (file->Real()->pMethods) {
      // Static because SQLite keeps the pointer while the file is open; one table can serve all
      // files because each call looks up the real methods again.
      static const sqlite3_io_methods m = Methods();
      file->base.pMethods = &m;
    }
    return rc;
  }
  // Each call goes to the real file's own methods (journals and databases have different ones).
  static sqlite3_io_methods Methods() {
    sqlite3_io_methods m{};
    // Version 3 promises the shared-memory calls, which a write-ahead log needs, as well as xFetch
    // and xUnfetch, so they are filled in below.
    m.iVersion = 3;
    m.xClose = [](sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); };
    m.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return R(f)->pMethods->xRead(R(f), p, n, o); };
    m.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
      // Reading, locking and syncing go on as normal, so on a full disk the existing settings can
      // still be loaded.
      return full ? SQLITE_FULL : R(f)->pMethods->xWrite(R(f), p, n, o);
    };
    m.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return R(f)->pMethods->xTruncate(R(f), n); };
    m.xSync = [](sqlite3_file* f, int flags) { return R(f)->pMethods->xSync(R(f), flags); };
    m.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return R(f)->pMethods->xFileSize(R(f), n); };
    m.xLock = [](sqlite3_file* f, int l) { return R(f)->pMethods->xLock(R(f), l); };
    m.xUnlock = [](sqlite3_file* f, int l) { return R(f)->pMethods->xUnlock(R(f), l); };
    m.xCheckReservedLock = [](sqlite3_file* f, int* o) { return R(f)->pMethods->xCheckReservedLock(R(f), o); };
    m.xFileControl = [](sqlite3_file* f, int op, void* a) { return R(f)->pMethods->xFileControl(R(f), op, a); };
    m.xSectorSize = [](sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); };
    m.xDeviceCharacteristics = [](sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); };
    m.xShmMap = [](sqlite3_file* f, int i, int n, int e, void volatile** p) {
      return R(f)->pMethods->xShmMap(R(f), i, n, e, p);
    };
    m.xShmLock = [](sqlite3_file* f, int o, int n, int fl) { return R(f)->pMethods->xShmLock(R(f), o, n, fl); };
    m.xShmBarrier = [](sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); };
    m.xShmUnmap = [](sqlite3_file* f, int d) { return R(f)->pMethods->xShmUnmap(R(f), d); };
    m.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return R(f)->pMethods->xFetch(R(f), o, n, p); };
    m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return R(f)->pMethods->xUnfetch(R(f), o, p); };
    return m;
  }
  static inline sqlite3_vfs* real_ = nullptr;
  // Static, since SQLite keeps a pointer to it after registration.
  static inline sqlite3_vfs vfs_{};
};

// A full disk at start-up still loads every setting and says why nothing will be saved.
TEST_F(PrefsStoreTest, FullDiskAtStartUpLoadsEverySetting) {
  FullDisk::Install();
  // A file another version left in rollback-journal mode: opening it for saving must write.
  MakeDatabase(file_, kTable +
                          "INSERT INTO prefs VALUES (CAST('Tcoins' AS BLOB), 0, 640, NULL, NULL);"
                          "INSERT INTO prefs VALUES (CAST('Name' AS BLOB), 2, NULL, NULL, 'Driver');");
  const std::string original = ReadBytes(file_);
  // Set after the file has been built, because building it needs writes too.
  FullDisk::full = true;
  Log::ClearCaptured();
  {
    PrefsStore store;
    // False means that nothing will be saved; the settings are loaded all the same.
    EXPECT_FALSE(store.Open(file_));
    EXPECT_EQ(store.GetInt("Tcoins"), 640);
    EXPECT_EQ(store.GetString("Name"), "Driver");
    ASSERT_EQ(Errors(), 1u);
    EXPECT_NE(LastError().find("disk full"), std::string::npos) << LastError();
    EXPECT_NE(LastError().find("cannot be saved"), std::string::npos) << LastError();
  }
  FullDisk::full = false;
  EXPECT_TRUE(AsideFiles().empty());
  // A failed start must leave the file byte for byte as it was.
  EXPECT_TRUE(ReadBytes(file_) == original);
}

// A disk that fills up during play: one error when saving starts failing, one line when it works
// again, and nothing written meanwhile is lost.
TEST_F(PrefsStoreTest, FullDiskDuringPlayIsReportedOnceAndTheWritesWait) {
  FullDisk::Install();
  PrefsStore store;
  ASSERT_TRUE(store.Open(file_));
  store.SetInt("Tcoins", 1);
  ASSERT_TRUE(store.Commit());
  Log::ClearCaptured();
  FullDisk::full = true;
  for (int frame = 0; frame < 30; ++frame) {
    // Changes in each round, so each Commit has something to write and fails again; the last value
    // is 2 + 29 = 31.
    store.SetInt("Tcoins", 2 + frame);
    store.SetString("frame " + std::to_string(frame), "written");
    EXPECT_FALSE(store.Commit());
  }
  FullDisk::full = false;
  // Thirty failed commits and one error: only the change from working to failing is reported.
  EXPECT_EQ(Errors(), 1u);
  EXPECT_NE(LastError().find("disk full"), std::string::npos) << LastError();
  EXPECT_TRUE(store.dirty());
  EXPECT_TRUE(store.Commit());
  EXPECT_EQ(Log::Count("works again"), 1u);
  // The second success must add no further message; the recovery is reported once too.
  EXPECT_TRUE(store.Commit());
  EXPECT_EQ(Log::Count("works again"), 1u);
  EXPECT_EQ(Errors(), 1u);
  store.Close();

  ASSERT_TRUE(store.Open(file_));
  EXPECT_EQ(store.GetInt("Tcoins"), 31);
  // One key from each failed round, so a commit that dropped its changes on failure would leave a
  // gap.
  for (int frame = 0; frame < 30; ++frame) EXPECT_EQ(store.GetString("frame " + std::to_string(frame)), "written");
}

TEST_F(PrefsStoreTest, FacadeForwardsToTheChosenStore) {
  // Null selects the built-in store. It is shared by the whole process, so it is emptied before
  // use.
  Prefs::Use(nullptr);
  PrefsStore* builtIn = &Prefs::Current();
  Prefs::DeleteAll();
  EXPECT_EQ(Prefs::GetInt("Tcoins", 500), 500);
  Prefs::SetInt("Tcoins", 1);
  EXPECT_EQ(Prefs::GetInt("Tcoins", 500), 1);
  EXPECT_FALSE(Prefs::Save());  // the built-in store has no file

  {
    PrefsStore store;
    ASSERT_TRUE(store.Open(file_));
    Prefs::Use(&store);
    EXPECT_EQ(&Prefs::Current(), &store);
    // The built-in store has this key set to 1, so finding it here would mean the calls still go
    // there.
    EXPECT_FALSE(Prefs::HasKey("Tcoins"));
    Prefs::SetInt("Tcoins", 2);
    Prefs::SetFloat("Volume", 0.5f);
    Prefs::SetString("Name", "Driver");
    Prefs::SetInt("Temp", 3);
    Prefs::DeleteKey("Temp");
    EXPECT_EQ(store.GetInt("Tcoins"), 2);
    EXPECT_EQ(Prefs::GetFloat("Volume"), 0.5f);
    EXPECT_EQ(Prefs::GetString("Name"), "Driver");
    EXPECT_FALSE(Prefs::HasKey("Temp"));
    EXPECT_TRUE(Prefs::Save());
    EXPECT_FALSE(store.dirty());
  }
  // The store above is gone; calls must not reach it.
  EXPECT_EQ(&Prefs::Current(), builtIn);
  // Nobody called Use again, so destroying the chosen store has to switch back by itself. The 1
  // shows that the 2 written meanwhile went to the other store.
  EXPECT_EQ(Prefs::GetInt("Tcoins"), 1);

  PrefsStore reopened;
  ASSERT_TRUE(reopened.Open(file_));
  // Tcoins, Volume and Name; Temp was deleted before the save.
  EXPECT_EQ(reopened.AllValues().size(), 3u);
  EXPECT_EQ(reopened.GetInt("Tcoins"), 2);
  // Leaves the shared built-in store empty for whichever test runs next.
  Prefs::DeleteAll();
}

}  // namespace
}  // namespace engine

// The game's key-value settings: ints, floats and strings by key, saved to one SQLite file.
//
// Reads and writes only touch memory, so the game can call them every frame; Commit() is the one
// place that talks to the disk, and it writes every pending change in a single transaction, so a
// killed process loses at most what it had not committed and never leaves a half-written file.
//
// Keys are compared byte for byte: "Coins" and "Coins " are different keys. A key may hold any
// bytes except NUL. Each key holds one type; reading it as another type returns the default.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using PrefsValue = std::variant<int, float, std::string>;
struct PrefsConnection;

class PrefsStore {
 public:
  // A store that has not been opened keeps everything in memory and never saves.
  PrefsStore();
  ~PrefsStore();  // Close()
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // Closes any file already open, then loads `file`, creating it (and its folder) if missing.
  // A damaged file (with its -wal and -shm) is renamed to "<name>.corrupt-<unix-seconds>" and
  // replaced by an empty one. Rows that cannot be read as a setting are dropped and reported once,
  // the others kept, after a copy of the file as it was is kept under such a name.
  // Returns false when the file cannot be saved to; the store then runs in memory only, with
  // whatever could still be read (a read-only folder or file, a full disk), else from defaults.
  // A lock held by another program is waited for up to two seconds; a file that stays locked, is
  // unreachable or is not a regular file (a named pipe) is left untouched. Each failure logs one
  // error line that says whether this run's changes can be saved; the store always stays usable.
  bool Open(const std::filesystem::path& file);
  // Commits, releases the file and empties the store (back to the unopened state).
  void Close();
  bool persistent() const { return db_ != nullptr; }
  const std::filesystem::path& file() const { return file_; }

  int GetInt(std::string_view key, int def = 0) const;
  float GetFloat(std::string_view key, float def = 0.f) const;
  std::string GetString(std::string_view key, std::string_view def = {}) const;
  bool HasKey(std::string_view key) const;

  // Visible to reads at once; saved by the next Commit(). A key containing NUL is refused
  // with a warning. Setting a key to the value it already holds is not a change.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the pending changes in one transaction. True when they are on disk (or there were
  // none); false when running in memory only or the write failed, in which case the changes
  // stay pending for the next try. The first failure of a spell logs an error ("disk full" when
  // it is), the first success after it an info line.
  bool Commit();
  bool dirty() const { return wipe_ || !dirty_.empty(); }

  // Called around every commit that has something to write: with false just before the transaction
  // (the in-memory values are then exactly what the file holds once it succeeds), with true after it
  // succeeded. For tests that check what a killed process leaves; kept across Open and Close.
  void SetCommitObserver(std::function<void(bool committed)> observer) { observer_ = std::move(observer); }

  // Every key with its value, sorted by key bytes.
  std::vector<std::pair<std::string, PrefsValue>> AllValues() const;

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  void Set(std::string_view key, PrefsValue value);
  const PrefsValue* Find(std::string_view key) const;

  std::unordered_map<std::string, PrefsValue, KeyHash, std::equal_to<>> values_;
  // Keys whose in-memory state differs from the file: changed or deleted since the last commit.
  std::unordered_set<std::string, KeyHash, std::equal_to<>> dirty_;
  // DeleteAll() since the last commit: the file's rows all go before dirty_ is written.
  bool wipe_ = false;
  bool saveFailing_ = false;
  std::function<void(bool)> observer_;
  std::unique_ptr<PrefsConnection> db_;
  std::filesystem::path file_;
};

}  // namespace engine

#include "engine/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace engine {

static_assert(sizeof(int) == 4 && sizeof(float) == 4, "settings files hold 32-bit ints and floats");

namespace {

namespace fs = std::filesystem;

// Written into every row; never renumber, or existing files read back as the wrong types.
enum StoredType : int { kInt = 0, kFloat = 1, kString = 2 };
// Commit writes PrefsValue::index() as the type.
static_assert(std::is_same_v<std::variant_alternative_t<kInt, PrefsValue>, int> &&
              std::is_same_v<std::variant_alternative_t<kFloat, PrefsValue>, float> &&
              std::is_same_v<std::variant_alternative_t<kString, PrefsValue>, std::string>);

// BLOB keys compare with memcmp, so no collation or trimming can merge two keys.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, i INTEGER, r REAL, s TEXT) "
    "WITHOUT ROWID";

struct ColumnInfo {
  std::string_view name;
  std::string_view type;
  int pk;
};
constexpr ColumnInfo kColumns[] = {
    {"key", "BLOB", 1}, {"type", "INTEGER", 0}, {"i", "INTEGER", 0}, {"r", "REAL", 0}, {"s", "TEXT", 0}};

// Rows per INSERT in a commit: a statement per row costs about 40% more on a 1000-key save.
constexpr size_t kBatchRows = 32;

// Long enough to ride out another process's short write, short enough not to stall a frame badly.
constexpr int kBusyTimeoutMs = 200;
// At start-up nothing else waits, and a setting lost to a brief lock costs more than a short delay.
constexpr int kOpenWaitMs = 2000;

struct StmtDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

using Rows = std::vector<std::pair<std::string, PrefsValue>>;

// Why a file could not be used. Only a damaged file is moved aside: a locked, read-only or
// unreachable one may be perfectly good and must be left for the next launch.
struct Outcome {
  bool ok = true;
  bool damaged = false;
  std::string why;
  int rc = SQLITE_OK;
};

bool IsDamage(int rc) {
  rc &= 0xff;
  return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB || rc == SQLITE_FORMAT;
}

Outcome SqlFailure(sqlite3* db, int rc) {
  return {false, IsDamage(rc), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), rc};
}

// What the player (or whoever reads the log) can act on.
std::string Reason(const Outcome& o) {
  switch (o.rc & 0xff) {
    case SQLITE_FULL: return "disk full";
    case SQLITE_READONLY: return "the file or its folder is read-only";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "another program holds it locked";
    default: return o.why;
  }
}

Outcome Damaged(std::string why) { return {false, true, std::move(why)}; }

// Keys and values may hold control bytes; keep log lines on one line.
std::string Printable(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    if (c < 0x20 || c == 0x7f) out += fmt::format("\\x{:02x}", c);
    else out += static_cast<char>(c);
  }
  return out;
}

std::string_view ColumnBytes(sqlite3_stmt* s, int col) {
  const void* p = sqlite3_column_blob(s, col);
  const int n = sqlite3_column_bytes(s, col);
  return n > 0 ? std::string_view(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string_view();
}

int Prepare(sqlite3* db, const char* sql, Stmt& out, unsigned flags = 0) {
  sqlite3_stmt* s = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql, -1, flags, &s, nullptr);
  out.reset(s);
  return rc;
}

// Steps a statement that returns no rows and makes it ready to run again.
int Run(sqlite3_stmt* s) {
  const int rc = sqlite3_step(s);
  sqlite3_reset(s);
  return rc;
}

bool SameValue(const PrefsValue& a, const PrefsValue& b) {
  if (a.index() != b.index()) return false;
  // Bitwise, so that -0 replaces 0 and a NaN does not count as changed on every write.
  if (const float* f = std::get_if<float>(&a))
    return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

// Binds one row of (key, type, i, r, s) starting after parameter `offset`.
void BindRow(sqlite3_stmt* s, int offset, const std::string& key, const PrefsValue& value) {
  sqlite3_bind_blob64(s, offset + 1, key.data(), key.size(), SQLITE_STATIC);
  sqlite3_bind_int(s, offset + 2, static_cast<int>(value.index()));
  sqlite3_bind_null(s, offset + 3);
  sqlite3_bind_null(s, offset + 4);
  sqlite3_bind_null(s, offset + 5);
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(s, offset + 3, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    // The exact bits go in `i`: a REAL column turns NaN into NULL and -0 into 0. `r` keeps the
    // value readable for anyone inspecting the file.
    sqlite3_bind_int64(s, offset + 3, std::bit_cast<std::uint32_t>(*f));
    if (!std::isnan(*f)) sqlite3_bind_double(s, offset + 4, *f);
  } else {
    const std::string& text = std::get<std::string>(value);
    sqlite3_bind_text64(s, offset + 5, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
  }
}

// Damage anywhere in the file, not just in the rows the load visits, would otherwise only show up
// later as a failed save.
Outcome CheckIntegrity(sqlite3* db) {
  Stmt s;
  int rc = Prepare(db, "PRAGMA quick_check(1)", s);
  if (rc != SQLITE_OK) return SqlFailure(db, rc);
  rc = sqlite3_step(s.get());
  if (rc != SQLITE_ROW) return SqlFailure(db, rc);
  const std::string_view result = ColumnBytes(s.get(), 0);
  if (result != "ok") return Damaged(fmt::format("integrity check: {}", Printable(result)));
  return {};
}

// Where the settings table keeps each of our columns. A table with other columns (a missing one, an
// extra one, another type) still gives every row that can be read from the columns it has; saving
// then needs the table rebuilt as ours.
struct Layout {
  std::string select[std::size(kColumns)];  // the column's name in the table, quoted, or NULL
  std::string odd;                          // what differs from our table; empty when nothing does
};

std::string QuotedName(std::string_view name) {
  std::string out = "\"";
  for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// An empty file is new; anything else must hold a settings table.
Outcome CheckSchema(sqlite3* db, bool& fresh, Layout& layout) {
  Stmt s;
  int rc = Prepare(db, "SELECT count(*), sum(name = 'prefs' AND type = 'table') FROM sqlite_master", s);
  if (rc != SQLITE_OK) return SqlFailure(db, rc);
  if ((rc = sqlite3_step(s.get())) != SQLITE_ROW) return SqlFailure(db, rc);
  fresh = sqlite3_column_int64(s.get(), 0) == 0;
  if (fresh) return {};
  if (sqlite3_column_int64(s.get(), 1) == 0) return Damaged("it holds no settings table");

  if ((rc = Prepare(db, "PRAGMA table_info(prefs)", s)) != SQLITE_OK) return SqlFailure(db, rc);
  size_t n = 0;
  bool exact = true;
  std::string extra;
  for (std::string& column : layout.select) column = "NULL";
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    const std::string_view name = ColumnBytes(s.get(), 1);
    if (n >= std::size(kColumns) || name != kColumns[n].name || ColumnBytes(s.get(), 2) != kColumns[n].type ||
        sqlite3_column_int(s.get(), 5) != kColumns[n].pk)
      exact = false;
    ++n;
    bool ours = false;
    for (size_t c = 0; c < std::size(kColumns); ++c) {
      if (layout.select[c] == "NULL" && SameName(name, kColumns[c].name)) {
        layout.select[c] = QuotedName(name);
        ours = true;
        break;
      }
    }
    if (!ours) extra += (extra.empty() ? "" : ", ") + ("'" + Printable(name) + "'");
  }
  if (rc != SQLITE_DONE) return SqlFailure(db, rc);
  if (n == 0) return Damaged("it holds no settings table");
  if (exact && n == std::size(kColumns)) return {};
  std::string missing;
  for (size_t c = 0; c < std::size(kColumns); ++c)
    if (layout.select[c] == "NULL") missing += (missing.empty() ? "'" : ", '") + std::string(kColumns[c].name) + "'";
  if (!missing.empty()) layout.odd = "without " + missing;
  if (!extra.empty()) layout.odd += (layout.odd.empty() ? "with " : "; with ") + extra;
  if (layout.odd.empty()) layout.odd = "with other column types";
  return {};
}

// A row that cannot be read as a setting: its raw key and what is wrong with it.
struct BadRow {
  std::string key;
  bool hasKey = false;
  std::string why;
};

// Reads every row; rows that are not a valid setting go to `bad` instead of failing the load.
Outcome LoadRows(sqlite3* db, const Layout& layout, Rows& out, std::vector<BadRow>& bad) {
  Stmt s;
  std::string sql = "SELECT ";
  for (size_t c = 0; c < std::size(layout.select); ++c) sql += (c ? ", " : "") + layout.select[c];
  sql += " FROM prefs";
  int rc = Prepare(db, sql.c_str(), s);
  if (rc != SQLITE_OK) return SqlFailure(db, rc);
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = s.get();
    const int keyType = sqlite3_column_type(row, 0);
    std::string key(ColumnBytes(row, 0));
    const int iType = sqlite3_column_type(row, 2);
    const std::int64_t i = sqlite3_column_int64(row, 2);
    const std::int64_t type = sqlite3_column_type(row, 1) == SQLITE_INTEGER ? sqlite3_column_int64(row, 1) : -1;
    std::optional<PrefsValue> value;
    const char* why = nullptr;
    if (keyType == SQLITE_NULL && layout.select[0] == "NULL") {
      why = "the table has no key column";
    } else if (keyType != SQLITE_BLOB && keyType != SQLITE_TEXT) {
      why = "the key is not text";
    } else if (key.find('\0') != std::string::npos) {
      why = "the key holds a NUL byte";
    } else if (type == kInt) {
      if (iType == SQLITE_INTEGER && i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
        value = static_cast<int>(i);
      else
        why = "not a 32-bit whole number";
    } else if (type == kFloat) {
      if (iType == SQLITE_INTEGER && i >= 0 && i <= std::numeric_limits<std::uint32_t>::max())
        value = std::bit_cast<float>(static_cast<std::uint32_t>(i));
      else
        why = "a float without its stored bits";
    } else if (type == kString) {
      if (sqlite3_column_type(row, 4) == SQLITE_TEXT || sqlite3_column_type(row, 4) == SQLITE_BLOB)
        value = std::string(ColumnBytes(row, 4));
      else
        why = "a string without its text";
    } else {
      why = "an unknown stored type";
    }
    if (value) out.emplace_back(std::move(key), std::move(*value));
    else bad.push_back({std::move(key), keyType == SQLITE_BLOB || keyType == SQLITE_TEXT, why});
  }
  if (rc != SQLITE_DONE) return SqlFailure(db, rc);
  return {};
}

// SQLite deletes the -wal and -shm files next to a file it does not recognise, so foreign files
// are caught before it sees them and reach the aside copy intact.
bool LooksForeign(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;  // missing or unreadable: SQLite says which
  constexpr std::string_view kMagic("SQLite format 3\0", 16);
  char head[kMagic.size()];
  in.read(head, sizeof head);
  const auto got = static_cast<size_t>(in.gcount());
  return got > 0 && std::string_view(head, got) != kMagic;  // an empty file is a new database
}

// A free name beside `file` for a diagnostic copy: "<name>.corrupt-<unix seconds>[-n]".
fs::path AsideName(const fs::path& file) {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  fs::path base = file;
  base += fmt::format(".corrupt-{}", seconds);
  fs::path aside = base;
  std::error_code ec;
  for (int n = 2; fs::exists(fs::symlink_status(aside, ec)) || fs::exists(fs::symlink_status(fs::path(aside) += "-wal", ec));
       ++n) {
    aside = base;
    aside += fmt::format("-{}", n);
  }
  return aside;
}

// Renames the file and its write-ahead log companions together, so the aside copy can still be
// opened as it was.
bool MoveAside(const fs::path& file, fs::path& aside, std::string& error) {
  aside = AsideName(file);
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path from = file, to = aside;
    from += suffix;
    to += suffix;
    if (!fs::exists(fs::symlink_status(from, ec))) continue;
    fs::rename(from, to, ec);
    // A stale log left next to the new file would be replayed into it.
    if (ec) fs::remove(from, ec);
  }
  return true;
}

// Copies the file and its log as they are now, for whoever diagnoses the rows that were dropped.
bool CopyAside(const fs::path& file, fs::path& aside, std::string& error) {
  aside = AsideName(file);
  std::error_code ec, none;
  fs::copy_file(file, aside, ec);
  fs::path log = file;
  log += "-wal";
  if (!ec && fs::is_regular_file(log, none)) fs::copy_file(log, fs::path(aside) += "-wal", ec);
  if (ec) {
    error = ec.message();
    std::error_code ignored;
    fs::remove(aside, ignored);
    return false;
  }
  return true;
}

// Opening a named pipe (or a device) would block or read something that is not a file: such a
// path is never handed to SQLite. Empty when `path` is a regular file or does not exist.
std::string NotARegularFile(const fs::path& path) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (ec && st.type() != fs::file_type::not_found) return "cannot be examined: " + ec.message();
  switch (st.type()) {
    case fs::file_type::not_found:
    case fs::file_type::regular: return {};
    case fs::file_type::directory: return "it is a folder";
    case fs::file_type::fifo: return "it is a named pipe";
    case fs::file_type::socket: return "it is a socket";
    case fs::file_type::block:
    case fs::file_type::character: return "it is a device";
    default: return "it is not a regular file";
  }
}

// The file's keys for a log line: the first few, quoted.
std::string KeyList(const std::vector<BadRow>& rows) {
  std::string out;
  constexpr size_t kShown = 5;
  for (size_t n = 0; n < rows.size() && n < kShown; ++n) {
    if (n) out += ", ";
    out += rows[n].hasKey ? "'" + Printable(rows[n].key) + "'" : std::string("(no key)");
    out += ": ";
    out += rows[n].why;
  }
  if (rows.size() > kShown) out += fmt::format(" and {} more", rows.size() - kShown);
  return out;
}

}  // namespace

struct PrefsConnection {
  sqlite3* handle = nullptr;
  Stmt begin, commit, rollback, upsertOne, upsertBatch, erase, wipe;
  // close_v2 waits for the statements, which the members' destructors finalize right after.
  ~PrefsConnection() { sqlite3_close_v2(handle); }
};

namespace {

// What a connection attempt could read, whether or not it can also save.
struct Loaded {
  bool read = false;
  Rows rows;
  std::vector<BadRow> bad;
  std::string oddColumns;  // how the settings table differs from ours; empty when it does not
  fs::path badRowsCopy;    // where the file was copied before its bad rows were dropped
  std::string copyError;
};

// Checks the file and reads its rows on an open connection.
Outcome ReadAll(sqlite3* h, Loaded& loaded, bool& fresh) {
  Outcome o = CheckIntegrity(h);
  Layout layout;
  if (o.ok) o = CheckSchema(h, fresh, layout);
  Rows rows;
  std::vector<BadRow> bad;
  if (o.ok && !fresh) o = LoadRows(h, layout, rows, bad);
  if (!o.ok) return o;
  loaded.read = true;
  loaded.rows = std::move(rows);
  loaded.bad = std::move(bad);
  loaded.oddColumns = std::move(layout.odd);
  return o;
}

// A settings table with other columns is replaced by ours holding every row that was read, after a
// copy of the file as it was is kept beside it.
Outcome RebuildTable(sqlite3* h, const fs::path& file, Loaded& loaded) {
  if (!CopyAside(file, loaded.badRowsCopy, loaded.copyError)) loaded.badRowsCopy.clear();
  int rc = sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return SqlFailure(h, rc);
  rc = sqlite3_exec(h, "DROP TABLE prefs", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(h, kCreateTable, nullptr, nullptr, nullptr);
  Stmt insert;
  if (rc == SQLITE_OK) rc = Prepare(h, "INSERT OR REPLACE INTO prefs (key, type, i, r, s) VALUES (?, ?, ?, ?, ?)", insert);
  for (size_t n = 0; rc == SQLITE_OK && n < loaded.rows.size(); ++n) {
    BindRow(insert.get(), 0, loaded.rows[n].first, loaded.rows[n].second);
    if ((rc = Run(insert.get())) == SQLITE_DONE) rc = SQLITE_OK;
  }
  insert.reset();
  if (rc == SQLITE_OK) rc = sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    Outcome o = SqlFailure(h, rc);
    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    return o;
  }
  return {};
}

// Rows that cannot be read are dropped from the file (so they are reported once), after a copy of
// the file as it was is kept beside it.
Outcome DropBadRows(sqlite3* h, const fs::path& file, Loaded& loaded) {
  if (loaded.bad.empty()) return {};
  if (!CopyAside(file, loaded.badRowsCopy, loaded.copyError)) loaded.badRowsCopy.clear();
  Stmt del;
  int rc = Prepare(h, "DELETE FROM prefs WHERE key IS ?", del);
  if (rc != SQLITE_OK) return SqlFailure(h, rc);
  if ((rc = sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)) != SQLITE_OK) return SqlFailure(h, rc);
  for (const BadRow& row : loaded.bad) {
    if (row.hasKey) sqlite3_bind_blob64(del.get(), 1, row.key.data(), row.key.size(), SQLITE_STATIC);
    else sqlite3_bind_null(del.get(), 1);
    if ((rc = Run(del.get())) != SQLITE_DONE) break;
    // A key read as text may be stored as TEXT, which a BLOB never equals.
    if (row.hasKey) {
      sqlite3_bind_text64(del.get(), 1, row.key.data(), row.key.size(), SQLITE_STATIC, SQLITE_UTF8);
      if ((rc = Run(del.get())) != SQLITE_DONE) break;
    }
  }
  if (rc == SQLITE_DONE) rc = sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK && rc != SQLITE_DONE) {
    Outcome o = SqlFailure(h, rc);
    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    return o;
  }
  return {};
}

// Opens, checks and loads `file`. `out` is only set when the file can also be saved to; `loaded`
// holds whatever could be read either way.
Outcome Connect(const fs::path& file, std::unique_ptr<PrefsConnection>& out, Loaded& loaded) {
  auto db = std::make_unique<PrefsConnection>();
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);  // sqlite reports failure
  if (LooksForeign(file)) return Damaged("not a database file");
  // NOMUTEX: only the main thread uses the store, so SQLite's per-call locking is pure cost.
  int rc = sqlite3_open_v2(file.c_str(), &db->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) return SqlFailure(db->handle, rc);
  sqlite3* h = db->handle;
  // Until the file is accepted, closing must not fold its log into it: a damaged file and its log
  // are moved aside exactly as they were found.
  sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(h, kOpenWaitMs);

  // Validate before switching the journal mode, which rewrites the header of whatever file this is.
  bool fresh = false;
  Outcome o = ReadAll(h, loaded, fresh);
  if (!o.ok) return o;
  if (sqlite3_db_readonly(h, "main") == 1) return {false, false, "the file is read-only", SQLITE_READONLY};
  if (!(o = loaded.oddColumns.empty() ? DropBadRows(h, file, loaded) : RebuildTable(h, file, loaded)).ok) return o;

  Stmt s;
  if ((rc = Prepare(h, "PRAGMA journal_mode=WAL", s)) != SQLITE_OK) return SqlFailure(h, rc);
  if ((rc = sqlite3_step(s.get())) != SQLITE_ROW) return SqlFailure(h, rc);
  if (ColumnBytes(s.get(), 0) != "wal")
    Log::Warning("Prefs: '{}' cannot use a write-ahead log; saving with a rollback journal instead", file.string());
  s.reset();
  // Commits reach the OS without an fsync each: a killed process keeps them, only a power cut
  // can lose the last few, and the file stays consistent either way.
  if ((rc = sqlite3_exec(h, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
    return SqlFailure(h, rc);
  if (fresh && (rc = sqlite3_exec(h, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK)
    return SqlFailure(h, rc);

  const std::string upsert = "INSERT OR REPLACE INTO prefs (key, type, i, r, s) VALUES ";
  std::string upsertBatch = upsert;
  for (size_t row = 0; row < kBatchRows; ++row) upsertBatch += row ? ", (?, ?, ?, ?, ?)" : "(?, ?, ?, ?, ?)";
  const std::pair<Stmt*, std::string> statements[] = {
      {&db->begin, "BEGIN IMMEDIATE"},
      {&db->commit, "COMMIT"},
      {&db->rollback, "ROLLBACK"},
      {&db->upsertOne, upsert + "(?, ?, ?, ?, ?)"},
      {&db->upsertBatch, upsertBatch},
      {&db->erase, "DELETE FROM prefs WHERE key = ?"},
      {&db->wipe, "DELETE FROM prefs"},
  };
  for (const auto& [stmt, sql] : statements)
    if ((rc = Prepare(h, sql.c_str(), *stmt, SQLITE_PREPARE_PERSISTENT)) != SQLITE_OK) return SqlFailure(h, rc);

  sqlite3_busy_timeout(h, kBusyTimeoutMs);
  sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  out = std::move(db);
  return {};
}

// The file as an SQLite URI: "file://" and the absolute path with '%', '?', '#' and every byte that is
// not plain ASCII written as %HH, so a folder named "a#b?c%d" is still that folder.
std::string FileUri(const fs::path& file) {
  std::error_code ec;
  fs::path absolute = fs::absolute(file, ec);
  if (ec) absolute = file;
  // An empty authority before an absolute path; a relative one (no working folder) needs none.
  std::string out = absolute.is_absolute() ? "file://" : "file:";
  for (unsigned char c : absolute.string()) {
    const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (plain || std::string_view("/-._~!$&'()*+,;=:@").find(static_cast<char>(c)) != std::string_view::npos)
      out += static_cast<char>(c);
    else
      out += fmt::format("%{:02X}", c);
  }
  return out;
}

// A file that cannot be opened for saving may still be readable: a read-only folder (where SQLite
// cannot create its log files), a full disk, a read-only file. Reads what it can, writes nothing.
void ReadOnly(const fs::path& file, Loaded& loaded) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec) || LooksForeign(file)) return;
  // A folder that does not let SQLite create the -shm file only reads as an unchanging file, which
  // misses writes still in a log; that is the best there is.
  const std::string uri = FileUri(file);
  for (const std::string& name : {file.string(), uri + "?immutable=1"}) {
    sqlite3* h = nullptr;
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | (name == file.string() ? 0 : SQLITE_OPEN_URI);
    if (sqlite3_open_v2(name.c_str(), &h, flags, nullptr) == SQLITE_OK) {
      sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      sqlite3_busy_timeout(h, kBusyTimeoutMs);
      bool fresh = false;
      ReadAll(h, loaded, fresh);
    }
    sqlite3_close_v2(h);
    if (loaded.read) return;
  }
}

}  // namespace

PrefsStore::PrefsStore() = default;

PrefsStore::~PrefsStore() {
  Close();
  if (&Prefs::Current() == this) Prefs::Use(nullptr);
}

bool PrefsStore::Open(const std::filesystem::path& file) {
  Close();
  file_ = file;
  const std::string name = file.string();

  for (const char* suffix : {"", "-wal", "-shm"}) {
    fs::path part = file;
    part += suffix;
    if (std::string why = NotARegularFile(part); !why.empty()) {
      Log::Error("Prefs: cannot use '{}' ({}); started with default settings, which will not be saved this session",
                 part.string(), why);
      return false;
    }
  }

  Loaded loaded;
  const Outcome first = Connect(file, db_, loaded);
  auto take = [this](Loaded& l) {
    values_.reserve(l.rows.size());
    for (auto& [key, value] : l.rows) values_.insert_or_assign(std::move(key), std::move(value));
    l.rows.clear();
  };
  if (!first.ok && !first.damaged && !loaded.read && (first.rc & 0xff) != SQLITE_BUSY) ReadOnly(file, loaded);
  const size_t kept = loaded.rows.size();
  take(loaded);
  if (!loaded.bad.empty() || !loaded.oddColumns.empty()) {
    const std::string copy =
        !loaded.badRowsCopy.empty() ? "; a copy of the file as it was is '" + loaded.badRowsCopy.string() + "'"
        : first.ok                  ? "; no copy of the file could be kept (" + loaded.copyError + ")"
                                    : "";
    if (loaded.oddColumns.empty())
      Log::Error("Prefs: '{}' held {} unreadable setting{} ({}); kept the other {}{}", name, loaded.bad.size(),
                 loaded.bad.size() == 1 ? "" : "s", KeyList(loaded.bad), kept, copy);
    else
      Log::Error("Prefs: '{}' has a settings table {}; kept the {} setting{} it could read{}{}{}", name,
                 loaded.oddColumns, kept, kept == 1 ? "" : "s",
                 loaded.bad.empty() ? std::string()
                                    : fmt::format(", not {} unreadable one{} ({})", loaded.bad.size(),
                                                  loaded.bad.size() == 1 ? "" : "s", KeyList(loaded.bad)),
                 first.ok ? "; the table is rebuilt" : "", copy);
  }
  if (first.ok) return true;
  if (!first.damaged) {
    if (loaded.read)
      Log::Error("Prefs: loaded {} settings from '{}', but this run's changes cannot be saved ({})", kept, name,
                 Reason(first));
    else
      Log::Error("Prefs: cannot use '{}' ({}); started with default settings, which will not be saved this session",
                 name, Reason(first));
    return false;
  }

  fs::path aside;
  std::string moveError;
  if (!MoveAside(file, aside, moveError)) {
    Log::Error("Prefs: '{}' is unreadable ({}) and could not be moved aside ({}); settings will not be saved "
               "this session",
               name, first.why, moveError);
    return false;
  }
  Loaded none;
  const Outcome fresh = Connect(file, db_, none);
  if (!fresh.ok) {
    Log::Error("Prefs: '{}' was unreadable ({}); moved it to '{}', but a new file could not be created ({}); "
               "settings will not be saved this session",
               name, first.why, aside.string(), Reason(fresh));
    return false;
  }
  Log::Error("Prefs: '{}' was unreadable ({}); moved it to '{}' and started with default settings", name,
             first.why, aside.string());
  return true;
}

void PrefsStore::Close() {
  if (db_) Commit();
  db_.reset();
  values_.clear();
  dirty_.clear();
  wipe_ = false;
  saveFailing_ = false;
  file_.clear();
}

const PrefsValue* PrefsStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

int PrefsStore::GetInt(std::string_view key, int def) const {
  const PrefsValue* v = Find(key);
  const int* i = v ? std::get_if<int>(v) : nullptr;
  return i ? *i : def;
}

float PrefsStore::GetFloat(std::string_view key, float def) const {
  const PrefsValue* v = Find(key);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : def;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view def) const {
  const PrefsValue* v = Find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string(def);
}

bool PrefsStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void PrefsStore::SetInt(std::string_view key, int value) { Set(key, value); }
void PrefsStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void PrefsStore::SetString(std::string_view key, std::string_view value) {
  Set(key, PrefsValue(std::in_place_type<std::string>, value));
}

void PrefsStore::Set(std::string_view key, PrefsValue value) {
  // The file would hold such a key fine, but game code only ever builds keys from C strings, so a
  // NUL means a key built from a buffer by mistake.
  if (key.find('\0') != std::string_view::npos) {
    Log::Warning("Prefs: ignored a write to key '{}', which contains a NUL byte", Printable(key));
    return;
  }
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else if (SameValue(it->second, value)) {
    return;
  } else {
    it->second = std::move(value);
  }
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void PrefsStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void PrefsStore::DeleteAll() {
  if (values_.empty() && !dirty()) return;
  values_.clear();
  dirty_.clear();
  wipe_ = true;
}

bool PrefsStore::Commit() {
  if (!dirty()) return true;
  if (!db_) return false;
  sqlite3* h = db_->handle;

  // In key order, so consecutive rows land on the same b-tree pages (about a third faster).
  using Row = std::pair<const std::string*, const PrefsValue*>;
  std::vector<Row> writes;
  std::vector<const std::string*> deletes;
  writes.reserve(dirty_.size());
  for (const std::string& key : dirty_) {
    auto it = values_.find(key);
    if (it == values_.end()) deletes.push_back(&key);
    else writes.emplace_back(&it->first, &it->second);
  }
  std::sort(writes.begin(), writes.end(), [](const Row& a, const Row& b) { return *a.first < *b.first; });

  if (observer_) observer_(false);
  int rc = Run(db_->begin.get());
  if (rc == SQLITE_DONE && wipe_) rc = Run(db_->wipe.get());
  for (size_t n = 0; rc == SQLITE_DONE && n < deletes.size(); ++n) {
    sqlite3_bind_blob64(db_->erase.get(), 1, deletes[n]->data(), deletes[n]->size(), SQLITE_STATIC);
    rc = Run(db_->erase.get());
  }
  for (size_t n = 0; rc == SQLITE_DONE && n < writes.size();) {
    const size_t rows = writes.size() - n >= kBatchRows ? kBatchRows : 1;
    sqlite3_stmt* s = rows > 1 ? db_->upsertBatch.get() : db_->upsertOne.get();
    for (size_t row = 0; row < rows; ++row, ++n)
      BindRow(s, static_cast<int>(row) * 5, *writes[n].first, *writes[n].second);
    rc = Run(s);
  }
  if (rc == SQLITE_DONE) rc = Run(db_->commit.get());
  if (rc != SQLITE_DONE) {
    const Outcome failure = SqlFailure(h, sqlite3_extended_errcode(h));
    if (!sqlite3_get_autocommit(h)) Run(db_->rollback.get());
    // Once per spell of failures, not once per frame; every save retries.
    if (!saveFailing_)
      Log::Error("Prefs: could not save '{}' ({}); the changes are kept and saving is retried", file_.string(),
                 Reason(failure));
    saveFailing_ = true;
    return false;
  }
  if (saveFailing_) Log::Info("Prefs: saving '{}' works again; the kept changes are saved", file_.string());
  saveFailing_ = false;
  dirty_.clear();
  wipe_ = false;
  if (observer_) observer_(true);
  return true;
}

std::vector<std::pair<std::string, PrefsValue>> PrefsStore::AllValues() const {
  std::vector<std::pair<std::string, PrefsValue>> out(values_.begin(), values_.end());
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

}  // namespace engine

#include "engine/storage/KeyValueStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <ctime>
#include <system_error>

namespace roll {
namespace fs = std::filesystem;

namespace {

enum class ValueType : int { Int = 1, Float = 2, String = 3 };

enum class OpenOutcome { Ok, Damaged, Failed };

constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};

// Resets a statement when a call is done with it, so that no read transaction stays open and
// the next call starts without old bindings.
class StatementUse {
public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

private:
  sqlite3_stmt* statement_;
};

bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A null data pointer would bind SQL NULL; an empty view is an empty text.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                             SQLITE_UTF8);
}

std::string UtcTimestamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
  return text;
}

fs::path WithSuffix(const fs::path& file, const char* suffix) { return fs::path(file.string() + suffix); }

bool Exists(const fs::path& file) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(file, ec));
}

// Renames the store file and its side files to a name no file has yet; the side files keep
// their suffixes, so the copy still opens as a database with its journal.
bool MoveAside(const fs::path& file, fs::path& aside, std::string& error) {
  std::string base = file.filename().string() + ".damaged-" + UtcTimestamp();
  for (int n = 0;; ++n) {
    aside = file.parent_path() / (n == 0 ? base : base + "-" + std::to_string(n));
    bool taken = Exists(aside);
    for (const char* suffix : kSideSuffixes) taken = taken || Exists(WithSuffix(aside, suffix));
    if (!taken) break;
  }
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  for (const char* suffix : kSideSuffixes) {
    fs::path side = WithSuffix(file, suffix);
    if (!Exists(side)) continue;
    fs::rename(side, WithSuffix(aside, suffix), ec);
    if (ec) {
      error = side.filename().string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

}  // namespace

struct KeyValueStore::Impl {
  sqlite3* db = nullptr;
  fs::path file;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* has = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;

  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() {
    for (sqlite3_stmt* statement : {get, set, has, remove, removeAll}) sqlite3_finalize(statement);
    sqlite3_close(db);
  }

  std::string Name() const { return file.empty() ? std::string("in-memory store") : file.string(); }

  OpenOutcome Fail(int rc, std::string& why) const {
    why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return IsDamage(rc) ? OpenOutcome::Damaged : OpenOutcome::Failed;
  }
  // Looks at an existing file through a read-only connection: a writable one would checkpoint
  // and delete the -wal file when it closes, and a damaged store must be kept as it was found.
  // Only a damage verdict counts; any other failure is left to the writable open to report.
  static OpenOutcome Probe(const fs::path& file, std::string& why);
  OpenOutcome Connect(const char* location, int flags, std::string& why);
  OpenOutcome Configure(std::string& why);
  OpenOutcome Check(std::string& why);
  OpenOutcome Prepare(std::string& why);
  // Steps the lookup of `key`; true when it found a value of `type`, left on the current row.
  bool Find(std::string_view key, ValueType type) const;
  bool Finish(sqlite3_stmt* statement, int bindResult, std::string_view action, std::string_view key);
};

OpenOutcome KeyValueStore::Impl::Connect(const char* location, int flags, std::string& why) {
  int rc = sqlite3_open_v2(location, &db, flags, nullptr);
  if (rc != SQLITE_OK) return Fail(rc, why);
  sqlite3_extended_result_codes(db, 1);
  return OpenOutcome::Ok;
}

OpenOutcome KeyValueStore::Impl::Configure(std::string& why) {
  // WAL with a full sync on every commit: each write is one fsync of the log, and a commit
  // that returned survives a crash or power loss.
  for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                          "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, "
                          "type INTEGER NOT NULL, value)"}) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, why);
  }
  return OpenOutcome::Ok;
}

OpenOutcome KeyValueStore::Impl::Check(std::string& why) {
  // A truncated file can still have a readable schema page; quick_check walks every page.
  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr);
  if (rc != SQLITE_OK) return Fail(rc, why);
  rc = sqlite3_step(check);
  std::string verdict;
  if (rc == SQLITE_ROW) verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW) return Fail(rc, why);
  if (verdict != "ok") {
    why = verdict;
    return OpenOutcome::Damaged;
  }

  rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1, &check,
                          nullptr);
  if (rc != SQLITE_OK) return Fail(rc, why);
  rc = sqlite3_step(check);
  sqlite3_finalize(check);
  if (rc == SQLITE_DONE) return OpenOutcome::Ok;  // a new store: the table comes with Configure
  if (rc != SQLITE_ROW) return Fail(rc, why);
  return Prepare(why);
}

OpenOutcome KeyValueStore::Impl::Prepare(std::string& why) {
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&get, "SELECT type, value FROM prefs WHERE key = ?1"},
      {&set,
       "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
      {&has, "SELECT 1 FROM prefs WHERE key = ?1"},
      {&remove, "DELETE FROM prefs WHERE key = ?1"},
      {&removeAll, "DELETE FROM prefs"},
  };
  for (auto [statement, sql] : statements) {
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
    if ((rc & 0xff) == SQLITE_ERROR) {
      // A prefs table of another layout: some other program's database, not a store of ours.
      why = std::string("unexpected prefs table: ") + sqlite3_errmsg(db);
      return OpenOutcome::Damaged;
    }
    if (rc != SQLITE_OK) return Fail(rc, why);
  }
  return OpenOutcome::Ok;
}

bool KeyValueStore::Impl::Find(std::string_view key, ValueType type) const {
  int rc = BindText(get, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(get);
  if (rc == SQLITE_ROW) return sqlite3_column_int(get, 0) == static_cast<int>(type);
  if (rc != SQLITE_DONE) log::Error("store", "could not read '{}' from {}: {}", key, Name(), sqlite3_errmsg(db));
  return false;
}

bool KeyValueStore::Impl::Finish(sqlite3_stmt* statement, int bindResult, std::string_view action,
                                 std::string_view key) {
  int rc = bindResult == SQLITE_OK ? sqlite3_step(statement) : bindResult;
  if (rc == SQLITE_DONE) return true;
  log::Error("store", "could not {} '{}' in {}: {}", action, key, Name(),
             bindResult == SQLITE_OK ? sqlite3_errmsg(db) : sqlite3_errstr(bindResult));
  return false;
}

KeyValueStore::KeyValueStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
KeyValueStore::~KeyValueStore() = default;

OpenOutcome KeyValueStore::Impl::Probe(const fs::path& file, std::string& why) {
  Impl probe;
  std::string ignored;
  if (probe.Connect(file.c_str(), SQLITE_OPEN_READONLY, ignored) != OpenOutcome::Ok) return OpenOutcome::Ok;
  return probe.Check(why) == OpenOutcome::Damaged ? OpenOutcome::Damaged : OpenOutcome::Ok;
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const fs::path& file) {
  std::unique_ptr<Impl> impl;
  std::string why;
  auto openWritable = [&] {
    impl = std::make_unique<Impl>();
    impl->file = file;
    OpenOutcome outcome = impl->Connect(file.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why);
    if (outcome == OpenOutcome::Ok) outcome = impl->Configure(why);
    if (outcome == OpenOutcome::Ok) outcome = impl->Check(why);
    return outcome;
  };

  OpenOutcome outcome = Exists(file) ? Impl::Probe(file, why) : OpenOutcome::Ok;
  if (outcome == OpenOutcome::Ok) outcome = openWritable();

  if (outcome == OpenOutcome::Damaged) {
    impl.reset();  // the file must be closed before it is renamed
    fs::path aside;
    std::string moveError;
    if (!MoveAside(file, aside, moveError)) {
      log::Error("store", "{} is damaged ({}) and could not be moved aside: {}", file.string(), why, moveError);
      return nullptr;
    }
    log::Warn("store", "{} was damaged ({}); kept it as {} and started an empty store", file.string(), why,
              aside.filename().string());
    outcome = openWritable();
  }

  if (outcome != OpenOutcome::Ok) {
    log::Error("store", "cannot open {}: {}", file.string(), why);
    return nullptr;
  }
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
  auto impl = std::make_unique<Impl>();
  std::string why;
  OpenOutcome outcome = impl->Connect(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, why);
  if (outcome == OpenOutcome::Ok) outcome = impl->Configure(why);
  if (outcome == OpenOutcome::Ok) outcome = impl->Prepare(why);
  if (outcome != OpenOutcome::Ok) {
    log::Error("store", "cannot open an in-memory store: {}", why);
    return nullptr;
  }
  return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  StatementUse use(impl_->get);
  return impl_->Find(key, ValueType::Int) ? sqlite3_column_int(impl_->get, 1) : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  StatementUse use(impl_->get);
  if (!impl_->Find(key, ValueType::Float)) return defaultValue;
  return std::bit_cast<float>(static_cast<std::uint32_t>(sqlite3_column_int64(impl_->get, 1)));
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  StatementUse use(impl_->get);
  if (!impl_->Find(key, ValueType::String)) return std::string(defaultValue);
  auto text = reinterpret_cast<const char*>(sqlite3_column_text(impl_->get, 1));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(impl_->get, 1))) : std::string();
}

bool KeyValueStore::SetInt(std::string_view key, int value) {
  StatementUse use(impl_->set);
  int rc = BindText(impl_->set, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(impl_->set, 2, static_cast<int>(ValueType::Int));
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(impl_->set, 3, value);
  return impl_->Finish(impl_->set, rc, "save", key);
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
  // The bit pattern as an integer: a REAL column would turn NaN into NULL.
  StatementUse use(impl_->set);
  int rc = BindText(impl_->set, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(impl_->set, 2, static_cast<int>(ValueType::Float));
  if (rc == SQLITE_OK) rc = sqlite3_bind_int64(impl_->set, 3, std::bit_cast<std::uint32_t>(value));
  return impl_->Finish(impl_->set, rc, "save", key);
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
  StatementUse use(impl_->set);
  int rc = BindText(impl_->set, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(impl_->set, 2, static_cast<int>(ValueType::String));
  if (rc == SQLITE_OK) rc = BindText(impl_->set, 3, value);
  return impl_->Finish(impl_->set, rc, "save", key);
}

bool KeyValueStore::HasKey(std::string_view key) const {
  StatementUse use(impl_->has);
  int rc = BindText(impl_->has, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(impl_->has);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE)
    log::Error("store", "could not look up '{}' in {}: {}", key, impl_->Name(), sqlite3_errmsg(impl_->db));
  return false;
}

bool KeyValueStore::DeleteKey(std::string_view key) {
  StatementUse use(impl_->remove);
  return impl_->Finish(impl_->remove, BindText(impl_->remove, 1, key), "delete", key);
}

bool KeyValueStore::DeleteAll() {
  StatementUse use(impl_->removeAll);
  return impl_->Finish(impl_->removeAll, SQLITE_OK, "delete", "every key");
}

const fs::path& KeyValueStore::File() const { return impl_->file; }

}  // namespace roll

#include "engine/storage/KeyValueStore.h"

#include "engine/core/Log.h"
#include "engine/storage/StoreLock.h"
#include "engine/storage/WalCheck.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <system_error>
#include <utility>

namespace roll {
namespace fs = std::filesystem;

namespace {

// A float stored bit for bit (NaN payloads and -0 kept).
std::uint32_t BitsOfFloat(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float FloatFromBits(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

enum class ValueType : int { Int = 1, Float = 2, String = 3 };

enum class OpenOutcome { Ok, Damaged, ReadOnly, Failed };

constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};
// The files of a write-ahead log.
constexpr const char* kLogSuffixes[] = {"-wal", "-shm"};

// How long a statement waits for a lock held by another connection (a tool reading the
// store, say) before it gives up with "database is locked".
constexpr int kBusyTimeoutMs = 2000;
// A store's log holds a few pages; a log larger than this is not read to be checked.
constexpr std::uintmax_t kMaxCheckedWalSize = 64u << 20;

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

// "<name>.damaged-<timestamp>[-n]" beside `file`, a name that neither a file nor any of its
// side files has yet.
fs::path AsideName(const fs::path& file) {
  std::string base = file.filename().string() + ".damaged-" + UtcTimestamp();
  for (int n = 0;; ++n) {
    fs::path aside = file.parent_path() / (n == 0 ? base : base + "-" + std::to_string(n));
    bool taken = Exists(aside);
    for (const char* suffix : kSideSuffixes) taken = taken || Exists(WithSuffix(aside, suffix));
    if (!taken) return aside;
  }
}

// Renames those side files of `file` that exist to the same suffixes of `aside`.
bool MoveSideFiles(const fs::path& file, const fs::path& aside, std::span<const char* const> suffixes,
                   std::string& error) {
  std::error_code ec;
  for (const char* suffix : suffixes) {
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

// Renames the store file and its side files to a name no file has yet; the side files keep
// their suffixes, so the copy still opens as a database with its journal.
bool MoveAside(const fs::path& file, fs::path& aside, std::string& error) {
  aside = AsideName(file);
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  return MoveSideFiles(file, aside, kSideSuffixes, error);
}

// Keeps a damaged log aside as "<name>.damaged-…-wal" beside a copy of the store it belongs
// to, so the pair still opens together, and lets the store open without it.
bool MoveLogAside(const fs::path& file, fs::path& aside, std::string& error) {
  aside = AsideName(file);
  std::error_code ec;
  fs::copy_file(file, aside, ec);
  if (!ec) fs::permissions(aside, fs::perms::owner_read | fs::perms::owner_write, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  return MoveSideFiles(file, aside, kLogSuffixes, error);
}

std::string ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The store and its side files must be regular files when they exist: SQLite would block
// forever opening a FIFO, a folder or a device is no store, and a symbolic link would carry
// the progress (and the mode the store sets) to a file outside the data folder.
bool AllRegular(const fs::path& file, std::string& why) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    fs::path path = WithSuffix(file, suffix);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) continue;
    if (S_ISLNK(info.st_mode)) {
      why = path.string() + " is a symbolic link, which the store does not follow";
      return false;
    }
    if (!S_ISREG(info.st_mode)) {
      why = path.string() + " is not a regular file";
      return false;
    }
  }
  return true;
}

// Creates the store file private to its owner, so that SQLite gives its -wal and -shm the same
// mode; an existing store and side files lose any group or other access.
bool MakePrivate(const fs::path& file, std::string& why) {
  if (!Exists(file)) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && errno != EEXIST) {
      why = file.string() + ": " + std::strerror(errno);
      return false;
    }
    if (fd >= 0) ::close(fd);
  }
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    fs::path path = WithSuffix(file, suffix);
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 077) != 0)
      ::chmod(path.c_str(), info.st_mode & 0700);
  }
  return true;
}

}  // namespace

struct KeyValueStore::Impl {
  StoreLock lock;  // released after the database is closed
  sqlite3* db = nullptr;
  fs::path file;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* has = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  // Inside `Transaction`: whether one of its writes has failed.
  bool inTransaction = false;
  bool writeFailed = false;
  std::function<void()> commitHook;

  void Committed() const {
    if (commitHook) commitHook();
  }

  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() { Close(); }
  void Close() {
    for (sqlite3_stmt** statement : {&get, &set, &has, &remove, &removeAll}) {
      sqlite3_finalize(*statement);
      *statement = nullptr;
    }
    sqlite3_close(db);
    db = nullptr;
  }

  std::string Name() const { return file.empty() ? std::string("in-memory store") : file.string(); }

  OpenOutcome Fail(int rc, std::string& why) const {
    why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if ((rc & 0xff) == SQLITE_READONLY) return OpenOutcome::ReadOnly;
    return IsDamage(rc) ? OpenOutcome::Damaged : OpenOutcome::Failed;
  }
  // Looks at an existing file through a read-only connection: a writable one would checkpoint
  // and delete the -wal file when it closes, and a damaged store must be kept as it was found.
  // Only a damage verdict counts; any other failure is left to the writable open to report.
  static OpenOutcome Probe(const fs::path& file, std::string& why);
  OpenOutcome Connect(const char* location, int flags, std::string& why);
  OpenOutcome Configure(std::string& why);
  // Damage when the file fails SQLite's page check or its "prefs" is no table of ours; then
  // prepares the statements. Without a "prefs" that is fine only when `mustHaveTable` is false
  // (a file not yet configured, seen by the probe).
  OpenOutcome Check(std::string& why, bool mustHaveTable);
  OpenOutcome Prepare(std::string& why);
  // Steps the lookup of `key`; true when it found a value of `type`, left on the current row.
  bool Find(std::string_view key, ValueType type) const;
  // After `Find`: the stored whole number when it lies in [lo, hi]; otherwise a warning.
  std::optional<std::int64_t> Whole(std::string_view key, ValueType type, std::int64_t lo, std::int64_t hi) const;
  bool Finish(sqlite3_stmt* statement, int bindResult, std::string_view action, std::string_view key);
};

OpenOutcome KeyValueStore::Impl::Connect(const char* location, int flags, std::string& why) {
  int rc = sqlite3_open_v2(location, &db, flags, nullptr);
  if (rc != SQLITE_OK) return Fail(rc, why);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  return OpenOutcome::Ok;
}

OpenOutcome KeyValueStore::Impl::Configure(std::string& why) {
  // WAL with a full sync on every commit: each write is one fsync of the log, and a commit
  // that returned survives a crash or power loss.
  for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                          "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, "
                          "type INTEGER NOT NULL, value)"}) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if ((rc & 0xff) == SQLITE_ERROR) {
      // The name is taken by something that is no table (an index of that name, say).
      why = sqlite3_errmsg(db);
      return OpenOutcome::Damaged;
    }
    if (rc != SQLITE_OK) return Fail(rc, why);
  }
  return OpenOutcome::Ok;
}

OpenOutcome KeyValueStore::Impl::Check(std::string& why, bool mustHaveTable) {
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

  // Tables, views and indexes share one namespace, which SQLite matches without case: a view
  // or an index named "prefs" would leave the store with nothing it can write to.
  rc = sqlite3_prepare_v2(db,
                          "SELECT type FROM sqlite_master WHERE type IN ('table', 'view', 'index') "
                          "AND name = 'prefs' COLLATE NOCASE",
                          -1, &check, nullptr);
  if (rc != SQLITE_OK) return Fail(rc, why);
  bool found = false;
  std::string other;  // the kind of a "prefs" that is no table
  while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
    found = true;
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    if (!type || std::strcmp(type, "table") != 0) other = type ? type : "unknown";
  }
  sqlite3_finalize(check);
  if (rc != SQLITE_DONE) return Fail(rc, why);
  if (!other.empty()) {
    why = "prefs is a" + std::string(other == "index" ? "n " : " ") + other + ", not a table";
    return OpenOutcome::Damaged;
  }
  if (!found && !mustHaveTable) return OpenOutcome::Ok;  // a new store: Configure makes the table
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
    if (rc == SQLITE_OK) continue;
    const int primary = rc & 0xff;
    if (primary == SQLITE_NOMEM || primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_IOERR)
      return Fail(rc, why);
    // A store whose statements cannot be prepared cannot keep anything: a prefs table of
    // another layout (some other program's database), or a schema SQLite will not use.
    why = std::string("the store's statements cannot be prepared: ") + sqlite3_errmsg(db);
    return OpenOutcome::Damaged;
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
  if (rc == SQLITE_DONE) {
    if (!inTransaction) Committed();
    return true;
  }
  writeFailed = true;
  log::Error("store", "could not {} '{}' in {}: {}", action, key, Name(),
             bindResult == SQLITE_OK ? sqlite3_errmsg(db) : sqlite3_errstr(bindResult));
  return false;
}

KeyValueStore::KeyValueStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
KeyValueStore::~KeyValueStore() = default;

OpenOutcome KeyValueStore::Impl::Probe(const fs::path& file, std::string& why) {
  Impl probe;
  std::string ignored;
  if (probe.Connect(file.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, ignored) != OpenOutcome::Ok)
    return OpenOutcome::Ok;
  return probe.Check(why, false) == OpenOutcome::Damaged ? OpenOutcome::Damaged : OpenOutcome::Ok;
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const fs::path& file, StoreOpenError* error) {
  auto fail = [&](StoreOpenError::Kind kind, const std::string& message) -> std::unique_ptr<KeyValueStore> {
    log::Error("store", "{}", message);
    if (error) *error = {kind, message};
    return nullptr;
  };
  using Kind = StoreOpenError::Kind;
  std::string why;

  if (!AllRegular(file, why)) return fail(Kind::Unusable, "cannot open " + file.string() + ": " + why);
  // Without write access every save would fail while the game goes on as if it had worked.
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  if (::access(folder.c_str(), W_OK) != 0 && errno != ENOENT)
    return fail(Kind::ReadOnly, "cannot save progress in " + file.string() + ": the folder is read-only");
  if (Exists(file) && ::access(file.c_str(), W_OK) != 0)
    return fail(Kind::ReadOnly, "cannot save progress in " + file.string() + ": the file is read-only");

  std::error_code ec;
  auto impl = std::make_unique<Impl>();
  impl->file = file;
  if (Kind held = impl->lock.Acquire(WithSuffix(file, ".lock"), why); held != Kind::None)
    return fail(held, held == Kind::InUse ? file.string() + " is " + why : "cannot open " + file.string() + ": " + why);
  if (!MakePrivate(file, why)) return fail(Kind::Unusable, "cannot open " + file.string() + ": " + why);

  // SQLite opens the store without following a link, so progress never goes to (nor changes
  // the mode of) a file elsewhere. It refuses a link anywhere in the path, though, and a data
  // folder reached through one is the player's choice: it is handed the folder resolved.
  fs::path location = file;
  if (fs::path real = fs::canonical(folder, ec); !ec) location = real / file.filename();

  // `impl` keeps its lock across the reopen after a damaged store was moved aside.
  auto openWritable = [&] {
    OpenOutcome outcome =
        impl->Connect(location.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, why);
    if (outcome == OpenOutcome::Ok && sqlite3_db_readonly(impl->db, "main") == 1) {
      why = "the file is read-only";
      outcome = OpenOutcome::ReadOnly;
    }
    if (outcome == OpenOutcome::Ok) outcome = impl->Configure(why);
    if (outcome == OpenOutcome::Ok) outcome = impl->Check(why, true);
    return outcome;
  };

  OpenOutcome outcome = Exists(file) ? Impl::Probe(location, why) : OpenOutcome::Ok;
  // A damaged log beside a sound store: SQLite would drop it without a word.
  const fs::path wal = WithSuffix(file, "-wal");
  if (std::uintmax_t size = fs::file_size(wal, ec);
      outcome == OpenOutcome::Ok && !ec && size > 0 && size <= kMaxCheckedWalSize) {
    if (IsDamagedWal(ReadWhole(wal), &why)) {
      fs::path aside;
      std::string moveError;
      if (!MoveLogAside(file, aside, moveError))
        return fail(Kind::Unusable,
                    wal.string() + " is damaged (" + why + ") and could not be moved aside: " + moveError);
      log::Warn("store", "{} was damaged ({}); kept it as {} beside a copy of the store, which opens without it",
                wal.string(), why, WithSuffix(aside, "-wal").filename().string());
    }
  }

  if (outcome == OpenOutcome::Ok) outcome = openWritable();

  if (outcome == OpenOutcome::Damaged) {
    impl->Close();  // the file must be closed before it is renamed
    fs::path aside;
    std::string moveError;
    if (!MoveAside(file, aside, moveError))
      return fail(Kind::Unusable,
                  file.string() + " is damaged (" + why + ") and could not be moved aside: " + moveError);
    log::Warn("store", "{} was damaged ({}); kept it as {} and started an empty store", file.string(), why,
              aside.filename().string());
    if (!MakePrivate(file, why)) return fail(Kind::Unusable, "cannot open " + file.string() + ": " + why);
    outcome = openWritable();
  }

  if (outcome == OpenOutcome::ReadOnly)
    return fail(Kind::ReadOnly, "cannot save progress in " + file.string() + ": " + why);
  if (outcome != OpenOutcome::Ok) return fail(Kind::Unusable, "cannot open " + file.string() + ": " + why);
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

std::optional<std::int64_t> KeyValueStore::Impl::Whole(std::string_view key, ValueType type, std::int64_t lo,
                                                       std::int64_t hi) const {
  if (!Find(key, type)) return std::nullopt;
  // Read whole and checked: SQLite would cut a wider number to 32 bits without a word, and
  // turn a text or a real written there by another program into some number.
  if (sqlite3_column_type(get, 1) != SQLITE_INTEGER) {
    log::Warn("store", "'{}' in {} holds no whole number; reading the default", key, Name());
    return std::nullopt;
  }
  const std::int64_t value = sqlite3_column_int64(get, 1);
  if (value < lo || value > hi) {
    log::Warn("store", "'{}' in {} holds {}, outside [{}, {}]; reading the default", key, Name(), value, lo, hi);
    return std::nullopt;
  }
  return value;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  StatementUse use(impl_->get);
  const auto value =
      impl_->Whole(key, ValueType::Int, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  return value ? static_cast<int>(*value) : defaultValue;
}

std::int64_t KeyValueStore::GetInt64(std::string_view key, std::int64_t defaultValue) const {
  StatementUse use(impl_->get);
  using Limits = std::numeric_limits<std::int64_t>;
  return impl_->Whole(key, ValueType::Int, Limits::min(), Limits::max()).value_or(defaultValue);
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  StatementUse use(impl_->get);
  const auto bits = impl_->Whole(key, ValueType::Float, 0, std::numeric_limits<std::uint32_t>::max());
  return bits ? FloatFromBits(static_cast<std::uint32_t>(*bits)) : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  StatementUse use(impl_->get);
  if (!impl_->Find(key, ValueType::String)) return std::string(defaultValue);
  auto text = reinterpret_cast<const char*>(sqlite3_column_text(impl_->get, 1));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(impl_->get, 1))) : std::string();
}

bool KeyValueStore::SetInt(std::string_view key, int value) { return SetInt64(key, value); }

bool KeyValueStore::SetInt64(std::string_view key, std::int64_t value) {
  StatementUse use(impl_->set);
  int rc = BindText(impl_->set, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(impl_->set, 2, static_cast<int>(ValueType::Int));
  if (rc == SQLITE_OK) rc = sqlite3_bind_int64(impl_->set, 3, value);
  return impl_->Finish(impl_->set, rc, "save", key);
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
  // The bit pattern as an integer: a REAL column would turn NaN into NULL.
  StatementUse use(impl_->set);
  int rc = BindText(impl_->set, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(impl_->set, 2, static_cast<int>(ValueType::Float));
  if (rc == SQLITE_OK) rc = sqlite3_bind_int64(impl_->set, 3, BitsOfFloat(value));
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

bool KeyValueStore::Transaction(const std::function<bool()>& writes) {
  if (impl_->inTransaction) return writes();
  auto exec = [this](const char* sql) { return sqlite3_exec(impl_->db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
  if (!exec("BEGIN IMMEDIATE")) {
    log::Error("store", "could not begin a write in {}: {}", impl_->Name(), sqlite3_errmsg(impl_->db));
    return false;
  }
  impl_->inTransaction = true;
  impl_->writeFailed = false;
  bool wanted = false;
  try {
    wanted = writes();
  } catch (...) {
    impl_->inTransaction = false;
    exec("ROLLBACK");
    throw;
  }
  impl_->inTransaction = false;
  if (wanted && !impl_->writeFailed) {
    if (exec("COMMIT")) {
      impl_->Committed();
      return true;
    }
    log::Error("store", "could not save the changes in {}: {}", impl_->Name(), sqlite3_errmsg(impl_->db));
  }
  exec("ROLLBACK");
  return false;
}

void KeyValueStore::SetCommitHook(std::function<void()> hook) { impl_->commitHook = std::move(hook); }

const fs::path& KeyValueStore::File() const { return impl_->file; }

}  // namespace roll

#include "engine/storage/KeyValueStore.h"

#include "engine/core/Log.h"
#include "tests/engine/storage/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <regex>
#include <set>
#include <vector>

namespace roll {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Repeatable noise: the same seed gives the same bytes, and another seed gives other ones. The
// unsigned arithmetic wraps at 32 bits, and the top byte is taken because the low bits of such a
// generator repeat quickly.
std::string Garbage(size_t size, std::uint32_t seed) {
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    seed = seed * 1664525u + 1013904223u;
    c = static_cast<char>(seed >> 24);
  }
  return bytes;
}

// A real store spanning many pages, closed so that everything is in the main file.
void WriteFullStore(const fs::path& file) {
  auto store = KeyValueStore::Open(file);
  ASSERT_NE(store, nullptr);
  for (int i = 0; i < 400; ++i) ASSERT_TRUE(store->SetString("key" + std::to_string(i), std::string(200, 'x')));
}

void Truncate(const fs::path& file, std::uintmax_t size) {
  WriteFullStore(file);
  // With a log left beside it, the main file would not hold the whole store, and cutting it would
  // test something else.
  ASSERT_FALSE(fs::exists(file.string() + "-wal")) << "the log should be merged on close";
  // Makes sure the cut loses most of the file: for 8192 bytes the store must be larger than 32768.
  ASSERT_GT(fs::file_size(file), 4 * size);
  fs::resize_file(file, size);
}

// Names in `dir` of the form "<file>.damaged-<yyyymmddThhmmss>[-n]".
std::vector<fs::path> DamagedCopies(const fs::path& dir) {
  // The whole name has to match, so a copy's own "-wal" file is not counted as a second copy.
  static const std::regex pattern(R"(prefs\.db\.damaged-\d{8}T\d{6}(-\d+)?)");
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (std::regex_match(entry.path().filename().string(), pattern)) found.push_back(entry.path());
  }
  return found;
}

// Runs `sql` on `file` as another program would.
void Execute(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

struct DamageCase {
  const char* name;
  std::function<void(const fs::path& file)> damage;
};

// So that a failing case names itself in the test log.
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class DamagedStore : public ::testing::TestWithParam<DamageCase> {};

const DamageCase kDamageCases[] = {
    {"Garbage",
     [](const fs::path& file) {
       WriteFile(file, Garbage(4096, 1));
       WriteFile(file.string() + "-wal", Garbage(1000, 2));
     }},
    {"SqliteHeaderThenGarbage",
     [](const fs::path& file) { WriteFile(file, std::string("SQLite format 3", 16) + Garbage(4080, 3)); }},
    {"TruncatedToAFewPages", [](const fs::path& file) { Truncate(file, 8192); }},
    {"TruncatedInsideTheHeader", [](const fs::path& file) { Truncate(file, 50); }},
    {"OtherProgramsPrefsTable",
     [](const fs::path& file) { Execute(file, "CREATE TABLE prefs(name TEXT, score REAL)"); }},
    // Reads would prepare against a view of the right columns; writes cannot.
    {"PrefsIsAView",
     [](const fs::path& file) { Execute(file, "CREATE VIEW prefs AS SELECT 'key0' AS key, 1 AS type, 5 AS value"); }},
    {"PrefsIsAnIndex",
     [](const fs::path& file) { Execute(file, "CREATE TABLE other(x); CREATE INDEX PREFS ON other(x)"); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStore, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(DamagedStore, IsKeptAsideAndAnEmptyStoreOpens) {
  TempDir dir;
  const auto file = dir.path() / "prefs.db";
  GetParam().damage(file);
  // An ASSERT inside the damage function returns from that function alone, so the test has to stop
  // here itself.
  ASSERT_FALSE(HasFailure());
  // Read before Open, which moves the file away and puts a new one in its place.
  const std::string damaged = ReadFile(file);
  const bool hadLog = fs::exists(file.string() + "-wal");
  const std::string damagedLog = hadLog ? ReadFile(file.string() + "-wal") : "";

  log::Capture capture;
  auto store = KeyValueStore::Open(file);
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(capture.Contains(log::Level::Warn, "store", "damaged"));

  auto copies = DamagedCopies(dir.path());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_TRUE(capture.Contains(log::Level::Warn, "store", copies[0].filename().string()));
  EXPECT_EQ(ReadFile(copies[0]), damaged);
  if (hadLog) {
    EXPECT_EQ(ReadFile(copies[0].string() + "-wal"), damagedLog);
  }

  // The truncated stores did hold key0, so finding it would mean that old data leaked into the new
  // store.
  EXPECT_FALSE(store->HasKey("key0"));
  ASSERT_TRUE(store->SetInt("coins", 9));
  store.reset();

  capture.Clear();
  store = KeyValueStore::Open(file);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("coins"), 9);
  EXPECT_TRUE(capture.records().empty());
  // Still one copy: the second Open took the new store as sound.
  EXPECT_EQ(DamagedCopies(dir.path()).size(), 1u);
}

TEST(DamagedStoreTwice, KeepsBothCopies) {
  // Both damages usually fall within one second, so the second copy needs its own name.
  TempDir dir;
  const auto file = dir.path() / "prefs.db";
  const std::string first = Garbage(4096, 10), second = Garbage(4096, 11);
  WriteFile(file, first);
  // The returned store is destroyed at the end of the statement, so the file is closed before it
  // is overwritten.
  ASSERT_NE(KeyValueStore::Open(file), nullptr);
  WriteFile(file, second);
  ASSERT_NE(KeyValueStore::Open(file), nullptr);

  std::set<std::string> kept;
  for (const auto& copy : DamagedCopies(dir.path())) kept.insert(ReadFile(copy));
  // Compares contents rather than names, so the order in which the folder is listed does not
  // matter.
  EXPECT_EQ(kept, (std::set<std::string>{first, second}));
}

TEST(EmptyStoreFile, OpensAsAnEmptyStoreWithoutWarning) {
  // A 0-byte file holds nothing to lose: SQLite takes it as an empty database.
  TempDir dir;
  const auto file = dir.path() / "prefs.db";
  WriteFile(file, "");

  log::Capture capture;
  auto store = KeyValueStore::Open(file);
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(capture.Contains(log::Level::Warn, "store", ""));
  EXPECT_TRUE(DamagedCopies(dir.path()).empty());
  ASSERT_TRUE(store->SetString("name", "Rolly"));
  store.reset();

  store = KeyValueStore::Open(file);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetString("name"), "Rolly");
}

TEST(EditedStore, NumbersAreReadWholeAndRangeChecked) {
  // Values another program wrote under the store's types (1 int, 2 float bits).
  TempDir dir;
  const auto file = dir.path() / "prefs.db";
  ASSERT_NE(KeyValueStore::Open(file), nullptr);
  Execute(file,
          "INSERT INTO prefs VALUES('wide', 1, 4294967299), ('low', 1, -2147483649), ('top', 1, 2147483647), "
          "('text', 1, '12'), ('real', 1, 2.5), ('bits', 2, 1099511628276), ('negbits', 2, -1), "
          "('fine', 2, 1095237632)");
  auto store = KeyValueStore::Open(file);
  ASSERT_NE(store, nullptr);
  struct Case {
    const char* key;
    int asInt;
    bool warns;
  };
  for (const Case& c : {Case{"wide", -1, true}, Case{"low", -1, true}, Case{"top", 2147483647, false},
                        Case{"text", -1, true}, Case{"real", -1, true}}) {
    SCOPED_TRACE(c.key);
    log::Capture capture;
    EXPECT_EQ(store->GetInt(c.key, -1), c.asInt);
    EXPECT_EQ(capture.Contains(log::Level::Warn, "store", c.key), c.warns);
  }
  EXPECT_EQ(store->GetInt64("wide"), 4294967299);
  EXPECT_EQ(store->GetInt64("low"), -2147483649);
  EXPECT_EQ(store->GetInt64("text", -1), -1);
  // A float's bits are 32: 2^40 + 500 is no float, not the bits 500.
  for (const char* key : {"bits", "negbits"}) {
    SCOPED_TRACE(key);
    log::Capture capture;
    EXPECT_EQ(store->GetFloat(key, -1), -1.0f);
    EXPECT_TRUE(capture.Contains(log::Level::Warn, "store", key));
  }
  EXPECT_EQ(store->GetFloat("fine"), 12.5f);
  ASSERT_TRUE(store->SetInt64("wide", -5));
  EXPECT_EQ(store->GetInt("wide"), -5);
}

}  // namespace
}  // namespace roll

/*
 * Checks that the store returns exactly what was put in, keeps it across closing and sudden death,
 * and reports failed writes without changing anything. The behaviour tests run twice, on a file
 * and in memory, through the store that SetUp opens. The file tests open their own stores, closing
 * and reopening them to read from disk. Two need help from the system: a forked child that kills
 * itself, and FileSizeLimit, which makes writes fail.
 */
#include "engine/storage/KeyValueStore.h"

#include "engine/core/Log.h"
#include "tests/engine/storage/TempDir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <limits>

namespace roll {
namespace {

using test::TempDir;

// Every behaviour below holds for a file store and an in-memory store alike.
class KeyValueStoreBehaviour : public ::testing::TestWithParam<bool> {
protected:
  void SetUp() override {
    store = GetParam() ? KeyValueStore::Open(dir.path() / "prefs.db") : KeyValueStore::OpenInMemory();
    ASSERT_NE(store, nullptr);
  }

  // Declared before the store, so it is destroyed after it: the file is closed before its folder
  // goes.
  TempDir dir;
  std::unique_ptr<KeyValueStore> store;
};

INSTANTIATE_TEST_SUITE_P(Stores, KeyValueStoreBehaviour, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "File" : "InMemory"; });

TEST_P(KeyValueStoreBehaviour, KeepsEachTypeExactly) {
  const int ints[] = {0, -1, INT_MIN, INT_MAX};
  const float floats[] = {0.1f,
                          -0.0f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          -std::numeric_limits<float>::infinity(),
                          std::bit_cast<float>(std::uint32_t{0x7fc01234})};  // NaN with a payload
  // The last string has a zero in the middle; its length is given because a plain literal would
  // end there.
  const std::string strings[] = {"", "Rolly", "sn\xc3\xb8w \xf0\x9f\x8f\x81", std::string("a\0b", 3)};

  for (int value : ints) {
    ASSERT_TRUE(store->SetInt("int", value));
    EXPECT_EQ(store->GetInt("int", 42), value);
  }
  for (float value : floats) {
    ASSERT_TRUE(store->SetFloat("float", value));
    // Compares bits, since NaN is unequal to itself and -0 equals 0, which would hide a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store->GetFloat("float", 42)), std::bit_cast<std::uint32_t>(value));
  }
  for (const std::string& value : strings) {
    ASSERT_TRUE(store->SetString("string", value));
    EXPECT_EQ(store->GetString("string", "default"), value);
  }
}

TEST_P(KeyValueStoreBehaviour, MissingOrOtherTypeGivesTheDefault) {
  EXPECT_FALSE(store->HasKey("coins"));
  EXPECT_EQ(store->GetInt("coins", 7), 7);
  EXPECT_EQ(store->GetInt("coins"), 0);
  EXPECT_EQ(store->GetFloat("coins", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("coins", "none"), "none");

  ASSERT_TRUE(store->SetInt("coins", 5));
  EXPECT_TRUE(store->HasKey("coins"));
  // An int is not converted: the stored 5 reads as the default 2.5, not as 5.0.
  EXPECT_EQ(store->GetFloat("coins", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("coins", "none"), "none");

  // Storing another type under the same key replaces the value and its type.
  ASSERT_TRUE(store->SetString("coins", "many"));
  EXPECT_EQ(store->GetInt("coins", 7), 7);
  EXPECT_EQ(store->GetString("coins"), "many");
  ASSERT_TRUE(store->SetFloat("coins", 1.5f));
  EXPECT_EQ(store->GetString("coins", "none"), "none");
  EXPECT_EQ(store->GetFloat("coins"), 1.5f);
}

TEST_P(KeyValueStoreBehaviour, DeleteKeyAndDeleteAll) {
  ASSERT_TRUE(store->SetInt("a", 1));
  ASSERT_TRUE(store->SetFloat("b", 2));
  ASSERT_TRUE(store->SetString("c", "3"));

  EXPECT_TRUE(store->DeleteKey("a"));
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetInt("a", -1), -1);
  EXPECT_TRUE(store->HasKey("b"));
  EXPECT_TRUE(store->DeleteKey("a"));  // deleting a missing key is not an error

  EXPECT_TRUE(store->DeleteAll());
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_FALSE(store->HasKey("c"));
  ASSERT_TRUE(store->SetInt("a", 4));  // still usable afterwards
  EXPECT_EQ(store->GetInt("a"), 4);
}

TEST_P(KeyValueStoreBehaviour, KeysAreStoredLiterally) {
  const std::string keys[] = {"level", "level'", "'; DROP TABLE prefs; --",   "\" OR 1=1 --", "?1",
                              "%s",    "",       std::string("level\0two", 9)};
  // Everything is written before anything is read, so that two keys treated as one show up. If the
  // last key were cut at its zero it would overwrite "level", which would then read 107 instead of
  // 100.
  for (size_t i = 0; i < std::size(keys); ++i) ASSERT_TRUE(store->SetInt(keys[i], static_cast<int>(i) + 100));
  for (size_t i = 0; i < std::size(keys); ++i) {
    EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<int>(i) + 100) << "key #" << i;
  }
  EXPECT_FALSE(store->HasKey("level\"")) << "a key must match exactly";

  // The quote is part of the key, so its neighbour without one must survive.
  ASSERT_TRUE(store->DeleteKey("level'"));
  EXPECT_TRUE(store->HasKey("level"));
  EXPECT_FALSE(store->HasKey("level'"));
}

TEST(KeyValueStoreFile, ValuesSurviveReopen) {
  TempDir dir;
  const auto file = dir.path() / "prefs.db";
  {
    auto store = KeyValueStore::Open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->File(), file);
    ASSERT_TRUE(store->SetInt("pp_currentLevel", 3));
    ASSERT_TRUE(store->SetFloat("volume", 0.8f));
    ASSERT_TRUE(store->SetString("name", "Rolly"));
    ASSERT_TRUE(store->SetInt("gone", 1));
    ASSERT_TRUE(store->DeleteKey("gone"));
  }
  auto store = KeyValueStore::Open(file);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("pp_currentLevel"), 3);
  EXPECT_EQ(store->GetFloat("volume"), 0.8f);
  EXPECT_EQ(store->GetString("name"), "Rolly");
  EXPECT_FALSE(store->HasKey("gone"));
}

TEST(KeyValueStoreFile, SetIsOnDiskWhenItReturns) {
  TempDir dir;
  const auto file = dir.path() / "prefs.db";
  // The child must leave through _exit or the kill; returning would run the rest of the tests a
  // second time. Its exit codes tell the parent how far it got.
  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    auto store = KeyValueStore::Open(file);
    if (!store) _exit(10);
    if (!store->SetInt("coins", 1234) || !store->SetFloat("volume", 0.25f) || !store->SetString("name", "Rolly")) {
      _exit(11);
    }
    // SIGKILL cannot be caught, so no destructor or close runs and nothing can be written late.
    // The values must already be in the files.
    kill(getpid(), SIGKILL);
    _exit(12);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Without this check, a child that failed early would look like lost data below.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "child did not reach the kill; exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

  auto store = KeyValueStore::Open(file);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("coins"), 1234);
  EXPECT_EQ(store->GetFloat("volume"), 0.25f);
  EXPECT_EQ(store->GetString("name"), "Rolly");
}

// Lowers this process's file size limit for its lifetime, so that growing a file fails with
// EFBIG, as it would on a full disk.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // Exceeding the limit raises SIGXFSZ, which ends the process by default; when it is ignored,
    // the write returns an error instead.
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    // Lowers just the soft limit. The hard one stays, so the destructor may raise the soft limit
    // again without privileges.
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    // The limit goes back first: with the old handler in place under the low limit, a write could
    // still end the process.
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previousHandler_);
  }
  // A copy would restore the limit and the handler twice.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  rlimit saved_{};
  sighandler_t previousHandler_;
};

TEST(KeyValueStoreFile, FailedWriteIsReportedAndChangesNothing) {
  TempDir dir;
  const auto file = dir.path() / "prefs.db";
  auto store = KeyValueStore::Open(file);
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->SetInt("coins", 1));

  {
    // Every commit appends to the write-ahead log, so none fits under its current size.
    FileSizeLimit limit(std::filesystem::file_size(file.string() + "-wal"));
    log::Capture capture;
    EXPECT_FALSE(store->SetInt("coins", 2));
    EXPECT_FALSE(store->SetString("name", "Rolly"));
    EXPECT_FALSE(store->DeleteAll());
    // Each error names the key whose write failed.
    EXPECT_TRUE(capture.Contains(log::Level::Error, "store", "coins"));
    EXPECT_TRUE(capture.Contains(log::Level::Error, "store", "name"));
  }

  // The limit ended with the block above, and the old value must still be there although two
  // writes and a DeleteAll were tried.
  EXPECT_EQ(store->GetInt("coins"), 1);
  EXPECT_FALSE(store->HasKey("name"));
  ASSERT_TRUE(store->SetInt("coins", 3)) << "the store recovers once there is room";
  // Closed and reopened so that the value comes from the file and not from the open store's state.
  store.reset();
  store = KeyValueStore::Open(file);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("coins"), 3);
}

TEST(KeyValueStoreFile, OpenInAMissingFolderFailsWithAnError) {
  TempDir dir;
  log::Capture capture;
  // Open does not create missing parent folders; it returns null and logs the path.
  EXPECT_EQ(KeyValueStore::Open(dir.path() / "missing" / "prefs.db"), nullptr);
  EXPECT_TRUE(capture.Contains(log::Level::Error, "store", "prefs.db"));
}

}  // namespace
}  // namespace roll

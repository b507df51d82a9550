#include "engine/storage/KeyValueStore.h"

#include "tests/engine/storage/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace roll {
namespace {

namespace fs = std::filesystem;

// The hook stands for the web build's copy of its files to the browser's storage: whatever it
// copies must already hold the write that called it.
TEST(KeyValueStoreCommitHook, RunsOnceAWriteIsInTheFile) {
  test::TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  const fs::path copies = dir.path() / "copies";
  int flushes = 0;
  {
    auto store = KeyValueStore::Open(file);
    ASSERT_NE(store, nullptr);
    store->SetCommitHook([&] {
      ++flushes;
      fs::remove_all(copies);
      fs::create_directory(copies);
      for (const char* suffix : {"", "-wal", "-journal"}) {
        fs::path from = file;
        from += suffix;
        if (fs::exists(from)) fs::copy_file(from, copies / from.filename());
      }
    });

    ASSERT_TRUE(store->SetFloat("Money", 150.5f));
    EXPECT_EQ(flushes, 1);
    {
      auto copy = KeyValueStore::Open(copies / "prefs.db");
      ASSERT_NE(copy, nullptr);
      EXPECT_FLOAT_EQ(copy->GetFloat("Money"), 150.5f);
    }

    // A purchase: several writes, one commit, one flush with all of them.
    EXPECT_TRUE(store->Transaction([&] {
      store->SetFloat("Money", 50);
      store->SetInt("Skin 3", 1);
      return store->Transaction([&] { return store->DeleteKey("Pending"); });
    }));
    EXPECT_EQ(flushes, 2);
    {
      auto copy = KeyValueStore::Open(copies / "prefs.db");
      ASSERT_NE(copy, nullptr);
      EXPECT_FLOAT_EQ(copy->GetFloat("Money"), 50);
      EXPECT_EQ(copy->GetInt("Skin 3"), 1);
    }

    // Nothing kept, nothing to copy.
    EXPECT_FALSE(store->Transaction([&] { return store->SetInt("Skin 4", 1) && false; }));
    EXPECT_THROW(store->Transaction([&]() -> bool { throw std::runtime_error("no"); }), std::runtime_error);
    EXPECT_EQ(flushes, 2);

    EXPECT_TRUE(store->DeleteAll());
    EXPECT_EQ(flushes, 3);
  }
}

}  // namespace
}  // namespace roll

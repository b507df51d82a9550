#include "engine/storage/KeyValueStore.h"

#include "tests/engine/storage/TempDir.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace roll {
namespace {

// Writes made together: all of them reach the file, or none does.
TEST(KeyValueStoreTransaction, KeepsEveryWriteInsideOrNone) {
  test::TempDir dir;
  const auto file = dir.path() / "prefs.db";
  {
    auto store = KeyValueStore::Open(file);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetFloat("Money", 10));
    ASSERT_TRUE(store->SetInt("Pending", 3));

    struct Case {
      const char* what;
      bool keep;  // what the writes answer
      bool fail;  // they throw instead
    };
    for (const Case& c : {Case{"refused", false, false}, Case{"thrown out of", true, true}}) {
      auto writes = [&] {
        EXPECT_TRUE(store->SetFloat("Money", 99));
        EXPECT_TRUE(store->DeleteKey("Pending"));
        EXPECT_FLOAT_EQ(store->GetFloat("Money"), 99) << c.what << ": reads inside see the writes";
        if (c.fail) throw std::runtime_error("no");
        return c.keep;
      };
      if (c.fail)
        EXPECT_THROW(store->Transaction(writes), std::runtime_error);
      else
        EXPECT_FALSE(store->Transaction(writes));
      EXPECT_FLOAT_EQ(store->GetFloat("Money"), 10) << c.what;
      EXPECT_EQ(store->GetInt("Pending", -1), 3) << c.what;
    }

    EXPECT_TRUE(store->Transaction([&] {
      store->SetFloat("Money", 25);
      // A transaction inside another joins it.
      return store->Transaction([&] { return store->DeleteKey("Pending"); });
    }));
  }
  auto reopened = KeyValueStore::Open(file);
  ASSERT_NE(reopened, nullptr);
  EXPECT_FLOAT_EQ(reopened->GetFloat("Money"), 25);
  EXPECT_FALSE(reopened->HasKey("Pending"));
  EXPECT_TRUE(reopened->SetInt("after", 1)) << "the store writes on as usual";
}

}  // namespace
}  // namespace roll

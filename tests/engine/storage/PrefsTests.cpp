/*
 * Checks that the static Prefs calls act on whichever store was last given to Prefs::Use, and that
 * null selects a shared in-memory fallback. Values are written on one side and read on the other,
 * so forwarding is seen both ways. Prefs keeps its selection between calls, so the fixture clears
 * it after a test.
 */
#include "engine/storage/Prefs.h"

#include <gtest/gtest.h>

namespace roll {
namespace {

class PrefsTest : public ::testing::Test {
protected:
  // The stores are locals of the test bodies and are gone by now, so Prefs must stop pointing at
  // them.
  void TearDown() override { Prefs::Use(nullptr); }
};

TEST_F(PrefsTest, ForwardsToTheStoreInUse) {
  auto first = KeyValueStore::OpenInMemory();
  auto second = KeyValueStore::OpenInMemory();

  Prefs::Use(first.get());
  EXPECT_EQ(&Prefs::Current(), first.get());
  ASSERT_TRUE(Prefs::SetInt("coins", 5));
  ASSERT_TRUE(Prefs::SetFloat("volume", 0.5f));
  ASSERT_TRUE(Prefs::SetString("name", "Rolly"));
  EXPECT_EQ(first->GetInt("coins"), 5);
  EXPECT_EQ(Prefs::GetFloat("volume"), 0.5f);
  EXPECT_EQ(Prefs::GetString("name"), "Rolly");
  EXPECT_TRUE(Prefs::DeleteKey("name"));
  EXPECT_FALSE(first->HasKey("name"));

  Prefs::Use(second.get());
  EXPECT_FALSE(Prefs::HasKey("coins"));
  // "coins" was written while the first store was in use, so here the default, -1, comes back.
  EXPECT_EQ(Prefs::GetInt("coins", -1), -1);
  ASSERT_TRUE(second->SetInt("coins", 8));
  EXPECT_EQ(Prefs::GetInt("coins"), 8);
  EXPECT_TRUE(Prefs::DeleteAll());
  EXPECT_FALSE(second->HasKey("coins"));
  EXPECT_TRUE(first->HasKey("coins"));
}

TEST_F(PrefsTest, FallsBackToAnInMemoryStore) {
  auto store = KeyValueStore::OpenInMemory();
  Prefs::Use(store.get());
  Prefs::Use(nullptr);
  KeyValueStore& fallback = Prefs::Current();
  EXPECT_NE(&fallback, store.get());
  EXPECT_EQ(&Prefs::Current(), &fallback) << "one fallback for the whole process";

  ASSERT_TRUE(Prefs::SetInt("pp_currentLevel", 2));
  EXPECT_EQ(fallback.GetInt("pp_currentLevel"), 2);
  EXPECT_FALSE(store->HasKey("pp_currentLevel"));
  // The fallback outlives this test, so its key is removed here.
  ASSERT_TRUE(Prefs::DeleteAll());
}

}  // namespace
}  // namespace roll

#include "game/Core/GameState.h"
#include "game/Progress/PlayerName.h"
#include "game/Progress/Resource.h"
#include "game/Progress/ResourceActions.h"
#include "game/Progress/ResourceManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>

using namespace roll;
using ResourceSystem::ResourceActions;
using ResourceSystem::ResourceManager;

namespace {

/// Counts `OnMoneySet` raises while it is enabled.
class MoneyWatcher : public Component {
public:
  int raised = 0;
  void OnEnable() override { ResourceActions::OnMoneySet.Subscribe(this, &MoneyWatcher::Seen); }
  void OnDisable() override { ResourceActions::OnMoneySet.Unsubscribe(this, &MoneyWatcher::Seen); }
  void Seen() { ++raised; }
};

/// A currency manager over a store file, so a test can reopen the file and see what it holds.
class ResourceTest : public ::testing::Test {
protected:
  ResourceTest() {
    Clean();
    dir = std::filesystem::temp_directory_path() /
          ("rollrace-resource-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    store = KeyValueStore::Open(dir / "prefs.db");
    Prefs::Use(store.get());
  }
  ~ResourceTest() override {
    Clean();
    Prefs::Use(nullptr);
    store.reset();
    std::filesystem::remove_all(dir);
  }
  static void Clean() { ResetGameState(); }
  ResourceManager* Manager() {
    auto* go = GameObject::Create("Resources");
    go->SetActive(false);
    auto* m = go->AddComponent<ResourceManager>();
    go->SetActive(true);
    return m;
  }
  MoneyWatcher* Watcher() { return GameObject::Create("Watcher")->AddComponent<MoneyWatcher>(); }

  std::filesystem::path dir;
  std::unique_ptr<KeyValueStore> store;
};

}  // namespace

TEST_F(ResourceTest, FirstRunStartsAtZeroAndWritesNothing) {
  ResourceManager* m = Manager();
  EXPECT_EQ(m->money.GetResource(), 0.0f);
  EXPECT_EQ(m->gem.GetResource(), 0.0f);
  PlayerName::LoadPlayerName();
  EXPECT_EQ(PlayerName::myPlayerName, "");
  // Checked after both loads: reading a missing key gives the default without writing it back.
  EXPECT_FALSE(Prefs::HasKey("Money"));
  EXPECT_FALSE(Prefs::HasKey("Gem"));
  EXPECT_FALSE(Prefs::HasKey("Player Name"));
}

TEST_F(ResourceTest, DecreaseIsRefusedWhenShortAndThenChangesNothing) {
  struct Case {
    float start, amount;
    bool accepted;
    float after;
  };
  // An amount equal to the balance is accepted, one above it is refused. The last two rows need
  // more than a comparison with the balance: NaN compares false with everything, and taking away
  // minus infinity would make the money infinite.
  const Case cases[] = {
      {30, 30, true, 0},
      {30, 12.5f, true, 17.5f},
      {30, 30.5f, false, 30},
      {0, 0.01f, false, 0},
      {30, std::numeric_limits<float>::quiet_NaN(), false, 30},
      {30, -std::numeric_limits<float>::infinity(), false, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " - " << c.amount);
    Clean();
    // Clean() leaves the store alone, so this also replaces the -1 or the result of the case
    // before.
    Prefs::SetFloat("Money", c.start);
    ResourceManager* m = Manager();
    MoneyWatcher* w = Watcher();
    Prefs::SetFloat("Money", -1);  // a write the refused decrease must not overwrite
    EXPECT_EQ(m->money.DecreaseResource(c.amount), c.accepted);
    EXPECT_EQ(m->money.GetResource(), c.after);
    EXPECT_EQ(w->raised, c.accepted ? 1 : 0);
    // For 30 - 30.5 the store must still hold -1. A refused call that wrote its unchanged 30 back
    // would pass the check of the amount in memory and be caught here.
    EXPECT_EQ(store->GetFloat("Money"), c.accepted ? c.after : -1.0f);
  }
}

TEST_F(ResourceTest, IncreaseStoresAtOnceAndRaisesOnce) {
  ResourceManager* m = Manager();
  MoneyWatcher* w = Watcher();  // subscribed after the manager made its resources
  m->money.IncreaseResource(25);
  EXPECT_EQ(m->money.GetResource(), 25.0f);
  EXPECT_EQ(w->raised, 1);
  // The file holds the change at once: nothing waits for a later save.
  Prefs::Use(nullptr);
  // Prefs was detached just above because it points at this store. Closing and reopening the file
  // means that the 25 read below comes from disk.
  store.reset();
  store = KeyValueStore::Open(dir / "prefs.db");
  ASSERT_NE(store, nullptr);
  Prefs::Use(store.get());
  EXPECT_EQ(store->GetFloat("Money"), 25.0f);
  // The manager lives on across the reopening: it adds to its own 25 and writes through Prefs to
  // the new store. 25.5 has an exact float value, so plain equality works.
  m->money.IncreaseResource(0.5f);
  EXPECT_EQ(store->GetFloat("Money"), 25.5f);
  EXPECT_EQ(w->raised, 2);
}

TEST_F(ResourceTest, MoneyNeverGoesNegative) {
  ResourceManager* m = Manager();
  m->money.SetResource(30);
  // Created after the 30 was set, so that raise is not counted and zero means that none of the
  // four refused calls raised.
  MoneyWatcher* w = Watcher();
  // Would give 30 - 50 = -20. The whole change is refused, not cut off at zero.
  m->money.IncreaseResource(-50);
  m->money.SetResource(-1);
  m->money.SetResource(std::numeric_limits<float>::infinity());
  m->money.IncreaseResource(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(m->money.GetResource(), 30.0f);
  EXPECT_EQ(store->GetFloat("Money"), 30.0f);
  EXPECT_EQ(w->raised, 0);
  m->money.IncreaseResource(-30);  // down to exactly zero is fine
  EXPECT_EQ(m->money.GetResource(), 0.0f);
  EXPECT_EQ(m->money.DecreaseResource(-10), true) << "a negative decrease raises the amount";
  EXPECT_EQ(m->money.GetResource(), 10.0f);
}

TEST_F(ResourceTest, LoadReadsTheStoreWhileTheAmountInMemoryStays) {
  ResourceManager* m = Manager();
  m->money.SetResource(40);
  Prefs::SetFloat("Money", 70);
  EXPECT_EQ(m->money.LoadResourceData(), 70.0f);
  EXPECT_EQ(m->money.GetResource(), 40.0f);
  // Loading returned 70 without taking it over, so saving now puts the 40 from memory over it.
  m->money.SaveResourceData();
  EXPECT_EQ(store->GetFloat("Money"), 40.0f);
}

TEST_F(ResourceTest, ADamagedStoredAmountReadsAsZeroWithAWarning) {
  // The type counts as well as the value: the integer 12 is a fine amount but is not stored as a
  // float, so it reads as zero too.
  const std::function<void()> damages[] = {
      [] { Prefs::SetFloat("Money", -20); },
      [] { Prefs::SetFloat("Money", std::numeric_limits<float>::quiet_NaN()); },
      [] { Prefs::SetFloat("Money", std::numeric_limits<float>::infinity()); },
      [] { Prefs::SetString("Money", "lots"); },
      [] { Prefs::SetInt("Money", 12); },
  };
  for (std::size_t i = 0; i < std::size(damages); ++i) {
    SCOPED_TRACE(i);
    Clean();
    damages[i]();
    // Must exist before the manager, since the warning is logged while the manager reads its
    // amount.
    log::Capture capture;
    ResourceManager* m = Manager();
    EXPECT_EQ(m->money.GetResource(), 0.0f);
    EXPECT_TRUE(capture.Contains(log::Level::Warn, "progress", "Money"));
    EXPECT_TRUE(m->money.DecreaseResource(0));
  }
}

TEST_F(ResourceTest, AmountsStopAtTheMostTheyHold) {
  constexpr float kMost = ResourceSystem::Resource::kMaxAmount;
  Prefs::SetFloat("Money", 3.4e38f);
  log::Capture capture;
  ResourceManager* m = Manager();
  EXPECT_EQ(m->money.GetResource(), kMost);
  EXPECT_TRUE(capture.Contains(log::Level::Warn, "progress", "Money"));
  // A reward at the top, or a decrease by a negative amount, stops there too.
  m->money.IncreaseResource(100);
  EXPECT_EQ(m->money.GetResource(), kMost);
  EXPECT_TRUE(m->money.DecreaseResource(-1e30f));
  EXPECT_EQ(m->money.GetResource(), kMost);
  EXPECT_EQ(store->GetFloat("Money"), kMost);
  EXPECT_TRUE(m->money.DecreaseResource(kMost));
  EXPECT_EQ(m->money.GetResource(), 0.0f);
}

TEST_F(ResourceTest, TheNameIsStoredExactlyAsTyped) {
  for (const std::string& name :
       {std::string("  Ann  Lee "), std::string("Zoë 🚀"), std::string(), std::string(PlayerName::kMaxLength, 'x')}) {
    PlayerName::SavePlayerName(name);
    EXPECT_EQ(PlayerName::myPlayerName, name);
    EXPECT_EQ(store->GetString("Player Name"), name);
    PlayerName::myPlayerName = "something else";
    PlayerName::LoadPlayerName();
    EXPECT_EQ(PlayerName::myPlayerName, name);
  }
  Prefs::SetInt("Player Name", 3);
  PlayerName::LoadPlayerName();
  EXPECT_EQ(PlayerName::myPlayerName, "") << "a stored number is no name";
}

TEST_F(ResourceTest, AStoredNameLongerThanTheLimitReadsCutWithAWarning) {
  // A megabyte of "ä" (two bytes each): cut at a character, never inside one.
  const std::string huge = [] {
    std::string s;
    for (int i = 0; i < 500000; ++i) s += "ä";
    return s;
  }();
  ASSERT_TRUE(PlayerName::SavePlayerName(huge));
  struct Case {
    std::size_t limit, kept;
  };
  for (Case c : {Case{PlayerName::kMaxLength, PlayerName::kMaxLength}, Case{16, 16}, Case{0, 1}, Case{1000, 32}}) {
    SCOPED_TRACE(c.limit);
    log::Capture capture;
    PlayerName::LoadPlayerName(c.limit);
    std::string want;
    for (std::size_t i = 0; i < c.kept; ++i) want += "ä";
    EXPECT_EQ(PlayerName::myPlayerName, want);
    EXPECT_TRUE(capture.Contains(log::Level::Warn, "progress", "name"));
  }
  EXPECT_EQ(store->GetString("Player Name"), huge) << "the store keeps what it holds";
}

TEST_F(ResourceTest, TheManagerIsOnePersistentInstance) {
  ResourceManager* first = Manager();
  first->money.SetResource(5);
  Manager();  // a second one, as a boot scene loaded again would bring
  // Destruction is queued, so the queue is run before checking that the first manager is the one
  // that remains.
  World::Get().FlushDestroys();
  EXPECT_EQ(ResourceManager::instance(), first);
  EXPECT_EQ(ResourceManager::instance()->money.GetResource(), 5.0f);
}

#include "game/Core/GameState.h"
#include "game/Core/SimplePoolHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace roll;

namespace {

struct Plain {
  int id = 0;
};

class PoolTest : public ::testing::Test {
protected:
  PoolTest() { ResetGameState(); }
  ~PoolTest() override { ResetGameState(); }
};

}  // namespace

TEST_F(PoolTest, PopulateWithNothingToMakeAndNonPositiveCounts) {
  SimplePool<Plain> pool;
  EXPECT_TRUE(pool.Populate(0));
  EXPECT_TRUE(pool.Populate(-3));
  EXPECT_FALSE(pool.Populate(2));  // no CreateFunction, empty template
  EXPECT_EQ(pool.Count(), 0u);
  bool popped = false;
  pool.OnPop = [&](Plain*) { popped = true; };
  EXPECT_EQ(pool.Pop(), nullptr);
  EXPECT_FALSE(popped);
}

TEST_F(PoolTest, ItemsComeOutInReverseOrderAndHooksRun) {
  std::vector<std::unique_ptr<Plain>> store;
  int pushes = 0, pops = 0;
  SimplePool<Plain> pool(
      [&](Plain*) {
        // The size is read before the push, so ids count up from 0 in order of creation. The store
        // owns the items, as the pool is handed raw pointers, and it is declared first so that it
        // outlives the pool.
        store.push_back(std::make_unique<Plain>(Plain{static_cast<int>(store.size())}));
        return store.back().get();
      },
      [&](Plain*) { ++pushes; }, [&](Plain*) { ++pops; });
  EXPECT_TRUE(pool.Populate(3));
  EXPECT_EQ(pushes, 3);
  EXPECT_EQ(pool.Pop()->id, 2);
  EXPECT_EQ(pool.Pop()->id, 1);
  EXPECT_EQ(pool.Pop()->id, 0);
  EXPECT_EQ(pool.Pop()->id, 3);  // empty: a new one is made
  EXPECT_EQ(pops, 4);
  pool.Push(nullptr);  // ignored
  EXPECT_EQ(pool.Count(), 0u);
}

TEST_F(PoolTest, DeadEntriesAreSkippedAndANewItemIsMadeWhenAllAreDead) {
  int made = 0;
  SimplePool<GameObject> pool([&](GameObject*) {
    ++made;
    return GameObject::Create("Fx");
  });
  GameObject* live = GameObject::Create("Live");
  GameObject* deadA = GameObject::Create("DeadA");
  GameObject* deadB = GameObject::Create("DeadB");
  pool.Push(live);
  pool.Push(deadA);
  pool.Push(deadB);
  Object::DestroyImmediate(deadA);
  Object::DestroyImmediate(deadB);
  // The two dead objects were pushed last and lie on top, so Pop has to pass both to reach the
  // live one without making anything.
  EXPECT_EQ(pool.Pop(), live);
  EXPECT_EQ(made, 0);
  GameObject* dead = GameObject::Create("Dead");
  pool.Push(dead);
  Object::DestroyImmediate(dead);
  GameObject* fresh = pool.Pop();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->name(), "Fx");
  EXPECT_EQ(made, 1);
}

TEST_F(PoolTest, RegistryHandsOutOnePoolPerTypeAndName) {
  auto& a = SimplePoolHelper::GetPool<Plain>("BounceParticles");
  auto& b = SimplePoolHelper::GetPool<Plain>("BounceParticles");
  EXPECT_EQ(&a, &b);
  // The name alone does not pick the pool: another item type gets its own. The cast is needed
  // because the two pointer types cannot be compared directly.
  EXPECT_NE(static_cast<void*>(&SimplePoolHelper::GetPool<GameObject>("BounceParticles")), static_cast<void*>(&a));
  EXPECT_NE(&SimplePoolHelper::GetPool<Plain>(), &a);
  EXPECT_NE(&SimplePoolHelper::GetPool<Plain>(""), &SimplePoolHelper::GetPool<Plain>());
  EXPECT_EQ(&SimplePoolHelper::GetPool<Plain>(), &SimplePoolHelper::GetPool<Plain>());
  // Registered pools start without hooks.
  EXPECT_FALSE(SimplePoolHelper::GetPool<Plain>("fresh").CreateFunction);
  EXPECT_EQ(SimplePoolHelper::Pop<Plain>("fresh"), nullptr);
}

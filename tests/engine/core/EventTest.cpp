/*
 * Checks that events reach component methods and free functions, that raising runs over a snapshot
 * and skips dead listeners, and that log capture works apart from the output level. Listener ties
 * its subscription to its enabled state, so creating, disabling or destroying one is what changes
 * the subscriber list. The tests share gScored, which the fixture empties after each one, while
 * gEarly is subscribed once, before main.
 */
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"

#include "CoreFixture.h"

using namespace roll;

namespace {

Event<int> gScored;

class Listener : public Component {
public:
  std::vector<int> got;
  // One-shot: OnScored clears it after use, so a second raise does not add the same listener
  // again.
  Listener* toSubscribe = nullptr;
  void OnEnable() override { gScored.Subscribe(this, &Listener::OnScored); }
  void OnDisable() override { gScored.Unsubscribe(this, &Listener::OnScored); }
  void OnScored(int n) {
    got.push_back(n);
    if (toSubscribe) gScored.Subscribe(toSubscribe, &Listener::OnScored);
    toSubscribe = nullptr;
  }
};

int gFreeCalls = 0;
void FreeHandler(int) { ++gFreeCalls; }

}  // namespace

class EventTest : public CoreTest {
protected:
  // Runs before the base destructor resets the world. Without it a leftover entry, such as the
  // unbalanced one below, would still be counted by the next test.
  ~EventTest() override { gScored.Clear(); }
};

// Constant-initialised, so another translation unit's start-up may subscribe to it or raise it
// before or after this file's dynamic initialisation runs.
constinit Event<int> gEarly;
int gEarlyCalls = 0;
void EarlyHandler(int) { ++gEarlyCalls; }
// The initialiser is run for its side effect; the bool only gives it something to initialise.
const bool gSubscribedAtStartUp = [] {
  gEarly.Subscribe(&EarlyHandler);
  return true;
}();

TEST_F(EventTest, RaisingWithoutSubscribersIsSafe) {
  Event<> e;
  e.Raise();
  EXPECT_EQ(e.subscriberCount(), 0u);
}

TEST_F(EventTest, AStaticEventIsReadyDuringStartUp) {
  ASSERT_TRUE(gSubscribedAtStartUp);
  gEarly.Raise(1);
  EXPECT_EQ(gEarlyCalls, 1);
  EXPECT_EQ(gEarly.subscriberCount(), 1u);
}

TEST_F(EventTest, EnableDisableCyclesSubscribeExactlyOnce) {
  GameObject* go = GameObject::Create("A");
  auto* l = go->AddComponent<Listener>();
  go->SetActive(false);
  go->SetActive(true);
  l->SetEnabled(false);
  l->SetEnabled(true);
  // Each OnDisable undoes one OnEnable, so after two off-and-on cycles one entry is left and 7
  // arrives once.
  gScored.Raise(7);
  EXPECT_EQ(l->got, (std::vector<int>{7}));
  EXPECT_EQ(gScored.subscriberCount(), 1u);
}

TEST_F(EventTest, RaiseRunsOverASnapshot) {
  auto* a = GameObject::Create("A")->AddComponent<Listener>();
  auto* b = GameObject::Create("B")->AddComponent<Listener>();
  b->SetEnabled(false);
  a->toSubscribe = b;  // added during the raise: not called this time
  gScored.Raise(1);
  EXPECT_EQ(b->got.size(), 0u);
  gScored.Raise(2);
  EXPECT_EQ(b->got, (std::vector<int>{2}));
}

TEST_F(EventTest, HandlersOfDestroyedObjectsAreSkipped) {
  auto* a = GameObject::Create("A")->AddComponent<Listener>();
  gScored.Subscribe(a, &Listener::OnScored);  // a second, unbalanced subscription
  Object::DestroyImmediate(a->gameObject());
  gScored.Raise(3);  // must not touch the dead listener
  // Two subscriptions less the one OnDisable removed leaves one: the raise skips the dead entry
  // but does not drop it.
  EXPECT_EQ(gScored.subscriberCount(), 1u);
}

TEST_F(EventTest, FreeFunctionsSubscribeAndUnsubscribe) {
  gFreeCalls = 0;
  gScored.Subscribe(&FreeHandler);
  gScored.Subscribe(&FreeHandler);
  gScored.Raise(1);
  gScored.Unsubscribe(&FreeHandler);
  gScored.Raise(1);
  // Duplicates are kept and Unsubscribe removes one of them: two calls from the first raise and
  // one from the second make 3.
  EXPECT_EQ(gFreeCalls, 3);
}

TEST(Log, CaptureSeesEveryLevelAndTheLevelFiltersOutput) {
  log::Level before = log::GetLevel();
  log::SetLevel(log::Level::Error);
  log::Capture capture;
  log::Debug("test", "quiet {}", 1);
  log::Warn("test", "loud {}", 2);
  // The capture gets the Debug line although the output level is Error.
  EXPECT_TRUE(capture.Contains(log::Level::Debug, "test", "quiet 1"));
  EXPECT_TRUE(capture.Contains(log::Level::Warn, "test", "loud 2"));
  EXPECT_FALSE(capture.Contains(log::Level::Error, "test", "loud"));
  log::Level parsed;
  EXPECT_TRUE(log::ParseLevel("warn", parsed));
  EXPECT_EQ(parsed, log::Level::Warn);
  EXPECT_FALSE(log::ParseLevel("loud", parsed));
  log::SetLevel(before);
}

TEST(Log, DegenerateLookRotationIsLogged) {
  log::Capture capture;
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
  EXPECT_TRUE(capture.Contains(log::Level::Warn, "math", "zero vector"));
}

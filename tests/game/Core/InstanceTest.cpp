#include "game/Core/GameState.h"
#include "game/Core/StaticInstance.h"

#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace roll;

namespace {

class Board : public Utility::StaticInstance<Board> {};
class Manager : public Utility::Singleton<Manager> {};
class Other : public Utility::Singleton<Other> {};
class Service : public Utility::PersistentSingleton<Service> {
public:
  int ownCreationSteps = 0;
  void Awake() override {
    // The base decides first whether this is a duplicate. The steps after the check are the type's
    // own creation, which a rejected one must not reach, so its counter stays at 0.
    Utility::PersistentSingleton<Service>::Awake();
    if (IsDuplicate()) return;
    ++ownCreationSteps;
  }
};

// Counts the hooks a component beside a duplicate gets.
class Probe : public Component {
public:
  static inline int hooks = 0;
  void Awake() override { ++hooks; }
  void OnEnable() override { ++hooks; }
  void Start() override { ++hooks; }
  void Update() override { ++hooks; }
};

// Scene 0 holds the Service; scene 1 a second one, deep inside a root of its own.
class DuplicateScenes : public SceneSource {
public:
  // Scene 2 is left empty, so loading it shows what goes away together with scene 1.
  int sceneCount() const override { return 3; }
  std::string NameOf(int i) const override { return "d" + std::to_string(i); }
  std::string PathOf(int i) const override { return NameOf(i); }
  void Build(Scene&, int i) override {
    if (i == 0) GameObject::Create("Service")->AddComponent<Service>();
    if (i == 1) {
      GameObject* root = GameObject::Create("DupRoot");
      // The duplicate sits on a child, so the test can tell the removal of its own object from the
      // removal of the root.
      GameObject* child = GameObject::Create("DupService", root->transform());
      child->AddComponent<Service>();
      child->AddComponent<Probe>();
    }
  }
};

// Scene i holds one Manager, the boot scene (0) one Service as well.
class TwoScenes : public SceneSource {
public:
  int sceneCount() const override { return 2; }
  std::string NameOf(int i) const override { return "s" + std::to_string(i); }
  std::string PathOf(int i) const override { return NameOf(i); }
  void Build(Scene&, int i) override {
    GameObject::Create("Manager")->AddComponent<Manager>();
    if (i == 0) GameObject::Create("Service")->AddComponent<Service>();
  }
};

class InstanceTest : public ::testing::Test {
protected:
  InstanceTest() { Clean(); }
  ~InstanceTest() override { Clean(); }
  static void Clean() { ResetGameState(); }
  FixedStepClock clock;
  PlayerLoop loop{clock};
};

}  // namespace

TEST_F(InstanceTest, StaticInstanceRegistersTheNewest) {
  auto* a = GameObject::Create("A")->AddComponent<Board>();
  EXPECT_EQ(Board::instance(), a);
  auto* b = GameObject::Create("B")->AddComponent<Board>();
  EXPECT_EQ(Board::instance(), b);
  // The first board is still alive here, but the slot does not fall back to it.
  Object::DestroyImmediate(b->gameObject());
  EXPECT_EQ(Board::instance(), nullptr);  // a destroyed instance counts as absent
}

TEST_F(InstanceTest, SingletonKeepsTheFirstAndRemovesTheDuplicatesWholeObject) {
  auto* first = GameObject::Create("First")->AddComponent<Manager>();
  GameObject* dup = GameObject::Create("Dup");
  // A Board next to the duplicate Manager shows that the whole object goes, not just the rejected
  // component; the Refs turn false once their targets are destroyed.
  auto* board = dup->AddComponent<Board>();
  dup->AddComponent<Manager>();
  Ref<GameObject> dupRef(dup);
  Ref<Board> boardRef(board);
  EXPECT_EQ(Manager::instance(), first);
  EXPECT_TRUE(dupRef);  // gone at the end of the frame, not at once
  loop.RunFrame();
  EXPECT_FALSE(dupRef);
  EXPECT_FALSE(boardRef);
  EXPECT_EQ(Manager::instance(), first);
  // Each type has its own slot.
  auto* other = GameObject::Create("Other")->AddComponent<Other>();
  EXPECT_EQ(Other::instance(), other);
  EXPECT_EQ(Manager::instance(), first);
}

TEST_F(InstanceTest, PersistentSingletonSurvivesLoadsAndAReloadedSceneRegistersAgain) {
  TwoScenes source;
  SceneManager::SetSource(&source);
  SceneManager::LoadSceneNow(0);
  Service* service = Service::instance();
  Manager* firstManager = Manager::instance();
  ASSERT_NE(service, nullptr);
  ASSERT_NE(firstManager, nullptr);
  SceneManager::LoadScene(1);
  loop.RunFrame();
  EXPECT_EQ(Service::instance(), service);
  ASSERT_NE(Manager::instance(), nullptr);
  EXPECT_NE(Manager::instance(), firstManager);
  // Loading the same scene again replaces its Manager: the new one must take the slot although
  // another held it before, and exactly one may remain.
  SceneManager::LoadScene(1);
  loop.RunFrame();
  EXPECT_NE(Manager::instance(), nullptr);
  EXPECT_EQ(Service::instance(), service);
  EXPECT_EQ(FindObjectsOfType<Manager>().size(), 1u);
}

TEST_F(InstanceTest, ARejectedPersistentDuplicateNeitherSurvivesLoadsNorRunsItsCreation) {
  DuplicateScenes source;
  SceneManager::SetSource(&source);
  SceneManager::LoadSceneNow(0);
  Service* service = Service::instance();
  ASSERT_NE(service, nullptr);
  // The counter is static, so it is set back before the load under test.
  Probe::hooks = 0;
  SceneManager::LoadScene(1);
  loop.RunFrames(3);
  EXPECT_EQ(Service::instance(), service);
  EXPECT_EQ(FindObjectsOfType<Service>().size(), 1u);
  EXPECT_EQ(service->ownCreationSteps, 1);
  EXPECT_EQ(Probe::hooks, 0);  // the duplicate's neighbours never start
  auto dupRootExists = [] {
    for (GameObject* go : World::Get().objects())
      if (go->name() == "DupRoot") return true;
    return false;
  };
  EXPECT_TRUE(dupRootExists());  // the root belongs to scene 1 ...
  SceneManager::LoadScene(2);
  loop.RunFrame();
  EXPECT_FALSE(dupRootExists());  // ... and goes with it
  EXPECT_EQ(Service::instance(), service);
}

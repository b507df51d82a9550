#include "CoreFixture.h"

using namespace roll;

namespace {

std::vector<std::string> gJournal;

// Scenes 0..2, each a root named after its index holding a recorder.
class FakeSource : public SceneSource {
public:
  int builds = 0;
  int sceneCount() const override { return 3; }
  std::string NameOf(int i) const override { return "scene" + std::to_string(i); }
  std::string PathOf(int i) const override { return "scenes/" + NameOf(i) + ".json"; }
  void Build(Scene&, int i) override {
    ++builds;
    auto* go = GameObject::Create("root" + std::to_string(i));
    auto* r = go->AddComponent<Recorder>();
    // Set after AddComponent, yet the tests expect to see Awake: objects made during a build wake
    // only once it is over, with the journal already wired.
    r->journal = &gJournal;
    r->label = "s" + std::to_string(i);
  }
};

}  // namespace

class SceneTest : public CoreTest {
protected:
  SceneTest() {
    gJournal.clear();
    SceneManager::SetSource(&source);
  }
  FakeSource source;
};

TEST_F(SceneTest, LoadSceneReplacesTheSceneAtTheEndOfTheFrame) {
  SceneManager::LoadSceneNow(0);
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 0);
  // Gets s0's Start out of the way, so the next frame holds only its regular hooks and, being the
  // second, one fixed step.
  loop.RunFrame();
  gJournal.clear();
  SceneManager::LoadScene(1);
  // LoadScene only queues the change.
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 0);
  loop.RunFrame();
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
  // The old scene's frame ran, it left, then the new one woke; Start waits for the next frame.
  EXPECT_EQ(gJournal, (std::vector<std::string>{"s0.FixedUpdate", "s0.Update", "s0.LateUpdate", "s0.OnDisable",
                                                "s0.OnDestroy", "s1.Awake", "s1.OnEnable"}));
  gJournal.clear();
  loop.RunFrame();
  EXPECT_EQ(gJournal.front(), "s1.Start");
}

TEST_F(SceneTest, AsyncLoadIsDoneOnceTheSceneIsActive) {
  SceneManager::LoadSceneNow(0);
  auto op = SceneManager::LoadSceneAsync(2);
  EXPECT_FALSE(op->isDone());
  loop.RunFrame();
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 0);
  EXPECT_EQ(World::Get().objects().size(), 2u);  // the new scene is built but inert
  // Objects are listed in creation order, so index 1 is the new scene's root.
  EXPECT_FALSE(World::Get().objects()[1]->activeInHierarchy());
  // The second frame activates the new scene and removes the old one, which takes the count from
  // two objects back to one.
  loop.RunFrame();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 2);
  EXPECT_EQ(World::Get().objects().size(), 1u);
}

TEST_F(SceneTest, ActivationCanBeHeldBack) {
  SceneManager::LoadSceneNow(0);
  auto op = SceneManager::LoadSceneAsync(1);
  op->allowSceneActivation = false;
  loop.RunFrames(5);
  EXPECT_FALSE(op->isDone());
  // A scene that is built but held back reports 0.9, however many frames go by.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  op->allowSceneActivation = true;
  loop.RunFrame();
  EXPECT_TRUE(op->isDone());
  // One build for scene 0 and one for scene 1: the frames spent waiting did not build it again.
  EXPECT_EQ(source.builds, 2);
}

TEST_F(SceneTest, PersistentRootsSurviveLoads) {
  SceneManager::LoadSceneNow(0);
  GameObject* keep = GameObject::Create("Keep");
  GameObject* child = GameObject::Create("Child", keep->transform());
  Object::DontDestroyOnLoad(child);  // not a root: its root is kept
  Ref<GameObject> k(keep), c(child);
  SceneManager::LoadScene(1);
  loop.RunFrame();
  EXPECT_TRUE(k);
  EXPECT_TRUE(c);
  // Marking the child moved its root, and with it the whole tree, to the persistent scene.
  EXPECT_EQ(keep->scene(), World::Get().persistentScene());
  EXPECT_EQ(child->scene(), World::Get().persistentScene());
}

TEST_F(SceneTest, BadBuildIndexIsRefusedWithoutChangingAnything) {
  SceneManager::LoadSceneNow(0);
  SceneManager::LoadScene(7);
  auto op = SceneManager::LoadSceneAsync(-1);
  // A refused async load still returns an operation, already done, so code waiting on it does not
  // hang.
  EXPECT_TRUE(op->isDone());
  loop.RunFrame();
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 0);
}

// The newest load wins; an older one asked for before it activated must still end, or whoever
// waits on it waits for ever.
TEST_F(SceneTest, ALoadDroppedForANewerOneEndsWhenTheNewerHasReplacedTheScenes) {
  struct Case {
    const char* what;
    int framesBetween;  // 0: both in one frame; 1: the older one is already built
    bool newerIsAsync;
  };
  const Case cases[] = {{"two async loads in one frame", 0, true},
                        {"an async load after an older one was built", 1, true},
                        {"an immediate load after an async one", 0, false},
                        {"an immediate load after an async one was built", 1, false}};
  for (const Case& c : cases) {
    SceneManager::LoadSceneNow(0);
    auto older = SceneManager::LoadSceneAsync(1);
    loop.RunFrames(c.framesBetween);
    std::shared_ptr<AsyncOperation> newer;
    if (c.newerIsAsync)
      newer = SceneManager::LoadSceneAsync(2);
    else
      SceneManager::LoadScene(2);
    ASSERT_TRUE(loop.RunUntil([] { return SceneManager::GetActiveScene()->buildIndex() == 2; }, 10)) << c.what;
    EXPECT_TRUE(older->isDone()) << c.what;
    EXPECT_TRUE(older->superseded()) << c.what;
    if (newer) {
      EXPECT_TRUE(newer->isDone()) << c.what;
      EXPECT_FALSE(newer->superseded()) << c.what;
    }
    EXPECT_FALSE(SceneManager::loadPending()) << c.what;
    EXPECT_EQ(World::Get().objects().size(), 1u) << c.what << ": the dropped scene is gone";
  }
}

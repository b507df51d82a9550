#include "CoreFixture.h"

#include <unordered_set>

using namespace roll;

namespace {

// Creates a recorded object from inside its own Update, once.
class Spawner : public Component {
public:
  std::vector<std::string>* journal = nullptr;
  // Set before the spawn, so later frames add no further objects.
  bool done = false;
  void Update() override {
    if (done) return;
    done = true;
    journal->push_back("spawn");
    // Runs in the middle of the Update pass, so B appears while the loop is already visiting
    // components.
    AddRecorder(GameObject::Create("B"), *journal, "B");
  }
};

}  // namespace

TEST_F(CoreTest, Lifecycle_ObjectCreatedMidFrameStartsAtTheNextFrame) {
  GameObject::Create("A")->AddComponent<Spawner>()->journal = &j;
  loop.RunFrame();
  // Awake and OnEnable come at once, inside the spawner's Update, but B gets neither Update nor
  // LateUpdate in the frame that made it.
  EXPECT_EQ(j, (std::vector<std::string>{"spawn", "B.Awake", "B.OnEnable"}));
  j.clear();
  loop.RunFrame();
  // Frame 2 also holds the first physics step: Start comes before it.
  EXPECT_EQ(j, (std::vector<std::string>{"B.Start", "B.FixedUpdate", "B.Update", "B.LateUpdate"}));
}

TEST_F(CoreTest, Lifecycle_DisabledComponentAwakesButWaitsForEnableToStart) {
  GameObject* go = GameObject::Create("A");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  r->journal = &j;
  r->SetEnabled(false);
  EXPECT_TRUE(j.empty());  // inactive object: no hook at all
  go->SetActive(true);
  EXPECT_EQ(j, (std::vector<std::string>{"R.Awake"}));
  loop.RunFrames(3);
  EXPECT_EQ(j.size(), 1u);
  r->SetEnabled(true);
  loop.RunFrame();
  EXPECT_EQ(
      j, (std::vector<std::string>{"R.Awake", "R.OnEnable", "R.Start", "R.FixedUpdate", "R.Update", "R.LateUpdate"}));
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(j.back(), "R.OnEnable");
  EXPECT_EQ(std::count(j.begin(), j.end(), "R.Awake"), 1);
  EXPECT_EQ(std::count(j.begin(), j.end(), "R.Start"), 1);
}

TEST_F(CoreTest, Lifecycle_DeactivatingAParentDisablesTheWholeTree) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C", parent->transform());
  AddRecorder(child, j, "C");
  j.clear();
  parent->SetActive(false);
  // The child's own flag is untouched; only the effective state follows the parent, which is why
  // reactivating the parent is enough to bring the child back.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_EQ(j, (std::vector<std::string>{"C.OnDisable"}));
  loop.RunFrame();
  // An inactive object gets no frame hooks, so the journal still holds only the OnDisable.
  EXPECT_EQ(j.size(), 1u);
  parent->SetActive(true);
  EXPECT_EQ(j.back(), "C.OnEnable");
}

TEST_F(CoreTest, Lifecycle_DestroyIsDeferredToTheEndOfTheFrame) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C", parent->transform());
  AddRecorder(parent, j, "P");
  AddRecorder(child, j, "C");
  loop.RunFrame();
  j.clear();
  Ref<GameObject> pref(parent), cref(child);
  Ref<Component> comp(child->GetComponent<Recorder>());
  Object::Destroy(parent);
  EXPECT_TRUE(pref);
  EXPECT_TRUE(cref);
  loop.RunFrame();
  EXPECT_FALSE(pref);
  EXPECT_FALSE(cref);
  EXPECT_FALSE(comp);
  // The destroyed tree still ran its frame, then disabled and destroyed itself.
  EXPECT_EQ(j, (std::vector<std::string>{"P.FixedUpdate", "C.FixedUpdate", "P.Update", "C.Update", "P.LateUpdate",
                                         "C.LateUpdate", "P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}));
  EXPECT_TRUE(World::Get().objects().empty());
}

TEST_F(CoreTest, Lifecycle_DestroyingAComponentLeavesItsObject) {
  GameObject* go = GameObject::Create("A");
  Recorder* r = AddRecorder(go, j, "A");
  Object::Destroy(r);
  Object::Destroy(r);  // twice is harmless
  loop.RunFrame();
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(j.back(), "A.OnDestroy");
  // The two requests lead to one OnDestroy.
  EXPECT_EQ(std::count(j.begin(), j.end(), "A.OnDestroy"), 1);
}

TEST_F(CoreTest, Lifecycle_RefsHashByIdentityAndNeverResolveToANewObject) {
  GameObject* a = GameObject::Create("A");
  Ref<GameObject> ra(a);
  std::unordered_set<Ref<GameObject>> set{ra};
  // A second handle made from the same object hashes and compares equal to the first.
  EXPECT_TRUE(set.count(Ref<GameObject>(a)));
  Object::DestroyImmediate(a);
  EXPECT_FALSE(ra);
  // The freed slot is reused by the next object; the old handle must not see it.
  GameObject* b = GameObject::Create("B");
  EXPECT_FALSE(ra);
  // The handles differ even if both objects have occupied the same slot.
  EXPECT_NE(Ref<GameObject>(b), ra);
  EXPECT_FALSE(Ref<GameObject>());
}

TEST_F(CoreTest, Lifecycle_FindersSeeOnlyActiveObjectsAndEnabledComponents) {
  struct Marker : Component {};
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  GameObject* c = GameObject::Create("C");
  a->AddComponent<Marker>();
  b->AddComponent<Marker>()->SetEnabled(false);
  c->AddComponent<Marker>();
  c->SetActive(false);
  b->SetTag("MainCamera");
  // Only A's marker counts: B's is disabled and C's object is inactive.
  EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u);
  // The tag search asks about the object, so B is found although its marker component is disabled.
  EXPECT_EQ(GameObject::FindWithTag("MainCamera"), b);
  b->SetActive(false);
  EXPECT_EQ(GameObject::FindWithTag("MainCamera"), nullptr);
}

TEST_F(CoreTest, Lifecycle_ComponentLookupsWalkTheHierarchy) {
  struct Body : Component {};
  struct Part : Component {};
  GameObject* root = GameObject::Create("Root");
  GameObject* mid = GameObject::Create("Mid", root->transform());
  GameObject* leaf = GameObject::Create("Leaf", mid->transform());
  Body* body = root->AddComponent<Body>();
  Part* part = leaf->AddComponent<Part>();
  // The search climbs past Mid, which has no Body, up to the root.
  EXPECT_EQ(leaf->GetComponentInParent<Body>(), body);
  EXPECT_EQ(root->GetComponentInChildren<Part>(), part);
  leaf->SetActive(false);
  // Inactive children are left out unless the argument asks for them.
  EXPECT_EQ(root->GetComponentInChildren<Part>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Part>(true), part);
  // The path starts below the transform it is called on and names each level; a missing name gives
  // null.
  EXPECT_EQ(root->transform()->Find("Mid/Leaf"), leaf->transform());
  EXPECT_EQ(root->transform()->Find("Mid/Nope"), nullptr);
}

TEST_F(CoreTest, Lifecycle_LayersAreKeptWithinZeroToThirtyOne) {
  GameObject* go = GameObject::Create("A");
  go->SetLayer(31);
  go->SetLayer(32);
  go->SetLayer(-1);
  // Values out of range are ignored, not clamped: clamping -1 would have left 0 here.
  EXPECT_EQ(go->layer(), 31);
}

#include "CoreFixture.h"

using namespace roll;

namespace {
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}
}  // namespace

TEST_F(CoreTest, Transform_WorldValuesComposeThroughParents) {
  Transform* p = GameObject::Create("P")->transform();
  Transform* c = GameObject::Create("C", p)->transform();
  p->SetPosition({10, 0, 0});
  p->SetRotation(Quaternion::Euler(0, 90, 0));
  p->SetLocalScale({2, 2, 2});
  c->SetLocalPosition({0, 0, 1});
  // +90° about y turns +z toward +x; scale 2 doubles the offset.
  ExpectNear(c->position(), {12, 0, 0});
  ExpectNear(c->forward(), {1, 0, 0});
  ExpectNear(c->InverseTransformPoint(c->position()), {0, 0, 0});
  ExpectNear(p->InverseTransformPoint({12, 0, 0}), {0, 0, 1});
  c->SetPosition({10, 4, 0});
  ExpectNear(c->localPosition(), {0, 2, 0});
}

TEST_F(CoreTest, Transform_SetParentKeepsWorldPoseOrLocalValues) {
  Transform* p = GameObject::Create("P")->transform();
  p->SetPosition({5, 0, 0});
  p->SetRotation(Quaternion::Euler(0, 45, 0));
  Transform* a = GameObject::Create("A")->transform();
  Transform* b = GameObject::Create("B")->transform();
  a->SetPosition({1, 2, 3});
  b->SetPosition({1, 2, 3});
  a->SetParent(p, true);
  b->SetParent(p, false);
  ExpectNear(a->position(), {1, 2, 3});
  ExpectNear(b->localPosition(), {1, 2, 3});
  EXPECT_EQ(p->childCount(), 2);
  EXPECT_EQ(p->GetChild(0), a);
  EXPECT_EQ(b->GetSiblingIndex(), 1);
  b->SetAsFirstSibling();
  EXPECT_EQ(p->GetChild(0), b);
  a->SetParent(nullptr);
  ExpectNear(a->position(), {1, 2, 3});
  EXPECT_EQ(p->childCount(), 1);
  // A parent cannot go under its own child.
  p->SetParent(b);
  EXPECT_EQ(p->parent(), nullptr);
}

TEST_F(CoreTest, Transform_RotateAboutSelfAndWorld) {
  Transform* t = GameObject::Create("T")->transform();
  t->SetRotation(Quaternion::Euler(0, 90, 0));
  t->Rotate({90, 0, 0}, Space::Self);  // pitch about its own x (which points to world −z)
  ExpectNear(t->forward(), {0, -1, 0});
  t->SetRotation(Quaternion::identity());
  t->Rotate({0, 90, 0}, Space::World);
  ExpectNear(t->forward(), {1, 0, 0});
  ExpectNear(t->eulerAngles(), {0, 90, 0});
}

TEST_F(CoreTest, Transform_ChangesMarkTheWholeSubtree) {
  Transform* p = GameObject::Create("P")->transform();
  Transform* c = GameObject::Create("C", p)->transform();
  c->SetHasChanged(false);
  p->SetPosition({1, 0, 0});
  EXPECT_TRUE(c->hasChanged());
}

TEST_F(CoreTest, Transform_EveryMoveOfAParentReachesChildrenWhoseChangeWasTaken) {
  // A turning platform (nobody reads its matrix) carrying a body whose change physics takes
  // after each step: every turn must reach the body again.
  Transform* platform = GameObject::Create("Platform")->transform();
  Transform* body = GameObject::Create("Body", platform)->transform();
  Transform* late = nullptr;
  for (int step = 0; step < 3; ++step) {
    body->SetHasChanged(false);
    platform->Rotate({0, 10, 0});
    EXPECT_TRUE(body->hasChanged()) << "step " << step;
    ExpectNear(body->eulerAngles(), {0, 10.0f * static_cast<float>(step + 1), 0});
    if (step == 1) late = GameObject::Create("Late", platform)->transform();
  }
  // A child made under a marked parent, then cleaned, still follows the next move.
  late->SetLocalPosition({0, 0, 1});
  (void)late->position();
  platform->SetPosition({5, 0, 0});
  ExpectNear(late->position(), platform->TransformPoint({0, 0, 1}));
}

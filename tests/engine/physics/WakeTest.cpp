#include "PhysicsFixture.h"

#include "engine/tween/BodyShortcuts.h"
#include "engine/tween/Sequence.h"

#include <functional>

using namespace roll;

// A body asleep on a static support falls once the support leaves, however it leaves. (A
// kinematic support never lets it sleep: Bullet keeps what touches an active kinematic awake.)
TEST_F(PhysicsTest, ASleepingBodyFallsWhenItsSupportGoes) {
  struct Case {
    const char* name;
    std::function<void(GameObject* support)> remove;
  };
  const Case cases[] = {
      {"collider disabled", [](GameObject* s) { s->GetComponent<Collider>()->SetEnabled(false); }},
      {"object deactivated", [](GameObject* s) { s->SetActive(false); }},
      {"moved away by code", [](GameObject* s) { s->transform()->SetPosition(Vector3(0, -0.5f, 50)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clean();
    Box("Ground", Vector3(0, -20, 0), Vector3(20, 1, 20));
    GameObject* support = Box("Tile", Vector3(0, -0.5f, 0), Vector3(4, 1, 4));
    Rigidbody* ball = Ball("Ball", Vector3(0, 0.5f, 0));
    Steps(200);
    ASSERT_TRUE(ball->IsSleeping());
    c.remove(support);
    Steps(30);
    EXPECT_LT(ball->transform()->position().y, -1);
  }
}

// Turns of one body in a sequence start where the previous one ended, although the body only
// reaches that end during the next physics step.
TEST_F(PhysicsTest, BodyRotationTweensInASequenceStartFromThePreviousEnd) {
  auto* go = GameObject::Create("Arm");
  go->AddComponent<BoxCollider>()->SetSize(Vector3(4, 0.5f, 0.5f));
  auto* arm = go->AddComponent<Rigidbody>();
  arm->SetIsKinematic(true);
  Sequence::Create()
      .Append(tween::DORotate(arm, Vector3(0, 0, 45), 0.1f).SetRelative().SetEase(Ease::Linear))
      .Append(tween::DORotate(arm, Vector3(0, 0, 45), 0.1f).SetRelative().SetEase(Ease::Linear))
      .SetUpdate(UpdateType::Fixed);
  Steps(30);
  EXPECT_NEAR(Quaternion::Angle(arm->rotation(), Quaternion::Euler(0, 0, 90)), 0, 0.01f);
}

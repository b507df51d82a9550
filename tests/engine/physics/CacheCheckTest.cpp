// The world's cache check finds each kind of stale cache it looks at, and a world that only
// went through the engine's own changes passes it.
#include "PhysicsFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/PhysicsWorld.h"

using namespace roll;

namespace {

struct Listener : Component {
  void OnCollisionEnter(const Collision&) override {}
};

class CacheCheck : public PhysicsTest {
protected:
  // A ball with a contact listener resting on a box, both on layer 8, a few steps in.
  void SetUp() override {
    Box("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10))->SetLayer(8);
    ball = GameObject::Create("Ball");
    ball->SetLayer(8);
    ball->transform()->SetPosition(Vector3(0, 0.5f, 0));
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Listener>();
    Steps(5);
  }
  static phys::PhysicsWorld& World() { return phys::PhysicsWorld::Get(); }
  static phys::BodyEntry& Body() { return *World().bodies().front(); }

  GameObject* ball = nullptr;
};

}  // namespace

TEST_F(CacheCheck, PassesAfterTheEnginesOwnChanges) {
  World().CheckCaches();
  ball->SetLayer(9);
  Physics::IgnoreLayerCollision(8, 9);
  ball->AddComponent<Listener>();
  Steps(3);
  World().CheckCaches();
}

TEST_F(CacheCheck, FindsEachStaleCache) {
  using Corrupt = void (*)();
  const std::pair<const char*, Corrupt> cases[] = {
      {"contact receivers", [] { World().colliders().front()->receiverHooks ^= kHookCollisionStay; }},
      {"hooks in the flag word",
       [] { Body().body->setUserIndex2(Body().body->getUserIndex2() & ~phys::flags::kHooks); }},
      {"layers stamped", [] { Body().body->setUserIndex(1 << 3); }},
      {"filter bits", [] { Body().body->getBroadphaseHandle()->m_collisionFilterMask = 0; }},
  };
  for (const auto& [what, corrupt] : cases) {
    SCOPED_TRACE(what);
    EXPECT_DEATH(
        {
          corrupt();
          World().CheckCaches();
        },
        "stale cache");
  }
}

#include "PhysicsFixture.h"

#include "engine/physics/detail/BulletHeap.h"

using namespace roll;

namespace {

/// Turns its object about world y in each physics step, by code (a transform edit).
class Turner : public Component {
public:
  float degreesPerSecond = 90;
  void FixedUpdate() override {
    transform()->Rotate(Vector3(0, degreesPerSecond * Time::deltaTime(), 0), Space::World);
  }
};

}  // namespace

TEST_F(PhysicsTest, SwitchingKinematicOnAndOffKeepsThePose) {
  Rigidbody* rb = Ball("Ball", Vector3(0, 10, 0));
  Steps(10);
  rb->SetIsKinematic(true);
  Steps(3);
  const Vector3 first = rb->position();
  rb->SetIsKinematic(false);
  Steps(20);
  const Vector3 fallen = rb->position();
  ASSERT_LT(fallen.y, first.y - 0.5f);
  rb->SetIsKinematic(true);
  Steps(5);
  ExpectNear(rb->position(), fallen, 1e-5f);
  ExpectNear(rb->transform()->position(), fallen, 1e-5f);
  EXPECT_EQ(rb->velocity(), Vector3());
  rb->SetIsKinematic(false);
  Steps(1);
  EXPECT_NEAR(rb->position().y, fallen.y - 9.81f * 0.02f * 0.02f, 1e-4f) << "falls from where it was, from rest";
}

TEST_F(PhysicsTest, ADynamicBodyParentedToATurningPlatformIsCarried) {
  GameObject* platform = Box("Platform", Vector3(0, 0, 0), Vector3(6, 0.5f, 6));
  platform->AddComponent<Rigidbody>()->SetIsKinematic(true);
  platform->AddComponent<Turner>();
  Rigidbody* rider = Ball("Rider", Vector3(2, 0.75f, 0), platform->transform());

  Steps(100);  // two seconds: half a turn
  ExpectNear(rider->transform()->position(), Vector3(-2, 0.75f, 0), 0.05f);
  ExpectNear(rider->transform()->localPosition(), Vector3(2, 0.75f, 0), 0.05f);
  ExpectNear(rider->position(), rider->transform()->position(), 1e-4f);
}

TEST_F(PhysicsTest, CollidersOnChildrenJoinTheNearestBodyAbove) {
  GameObject* floor = Box("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
  (void)floor;
  GameObject* car = GameObject::Create("Car");
  car->transform()->SetPosition(Vector3(0, 3, 0));
  auto* rb = car->AddComponent<Rigidbody>();
  auto* log = car->AddComponent<HookLog>();
  GameObject* left = Box("Left", Vector3(-1, 3, 0), Vector3::one(), car->transform());
  GameObject* right = Box("Right", Vector3(2, 3.5f, 0), Vector3(2, 2, 2), car->transform());
  // A body below the car keeps its own collider.
  Rigidbody* trailer = Ball("Trailer", Vector3(6, 3, 0), car->transform());
  trailer->SetIsKinematic(true);

  EXPECT_EQ(left->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
  EXPECT_EQ(right->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
  EXPECT_EQ(trailer->GetComponent<SphereCollider>()->attachedRigidbody(), trailer);
  // Volume-weighted: x = (−1·1 + 2·8) / 9, y = (0·1 + 0.5·8) / 9.
  ExpectNear(rb->centerOfMass(), Vector3(15.0f / 9.0f, 4.0f / 9.0f, 0), 1e-4f);
  ExpectNear(rb->worldCenterOfMass(), Vector3(15.0f / 9.0f, 3 + 4.0f / 9.0f, 0), 1e-4f);

  rb->SetCenterOfMass(Vector3(0.5f, 0, 0));
  Box("Extra", Vector3(0, 4, 0), Vector3::one(), car->transform());
  ExpectNear(rb->centerOfMass(), Vector3(0.5f, 0, 0), 1e-6f, "a set centre stays when colliders change");

  Steps(100);
  // Both boxes' bottoms are 0.5 below the car's origin.
  EXPECT_NEAR(car->transform()->position().y, 0.5f, 0.05f);
  ExpectNear(car->transform()->up(), Vector3::up(), 1e-2f);
  ExpectNear(left->transform()->localPosition(), Vector3(-1, 0, 0), 1e-4f);
  EXPECT_GE(log->Count("CollisionEnter"), 1);
  EXPECT_EQ(log->lastEnter.collider->gameObject()->name(), "Floor");

  // A child moved by code takes its collider along within the body.
  const int enters = log->Count("CollisionEnter");
  left->transform()->SetLocalPosition(Vector3(-2, 0, 0));
  Physics::SyncTransforms();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(-2, 10, 0), Vector3::down(), hit));
  EXPECT_EQ(hit.collider, left->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody, rb);
  Steps(5);
  EXPECT_EQ(log->Count("CollisionEnter"), enters) << "the body's contacts went on";

  // Taking the body away leaves its colliders static, where they are.
  Object::DestroyImmediate(rb);
  EXPECT_EQ(left->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  Vector3 before = car->transform()->position();
  Steps(20);
  ExpectNear(car->transform()->position(), before, 1e-6f);
  EXPECT_TRUE(Physics::Raycast(Vector3(2, 10, 0), Vector3::down()));
}

TEST_F(PhysicsTest, KinematicMovesPushAndTransformEditsTeleport) {
  Box("Floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
  Rigidbody* ball = Ball("Ball", Vector3(0, 0.5f, 0));
  Rigidbody* pusher = Ball("Pusher", Vector3(-3, 0.5f, 0));
  pusher->SetIsKinematic(true);
  Steps(5);
  for (int i = 0; i < 30; ++i) {
    pusher->MovePosition(pusher->position() + Vector3(0.1f, 0, 0));
    Steps(1);
  }
  EXPECT_GT(ball->position().x, 0.5f) << "the kinematic body pushed the ball";
  EXPECT_GT(ball->velocity().x, 0.5f);

  // A transform edit is a jump: the moved body gets no velocity from it.
  ball->SetVelocity(Vector3());
  pusher->transform()->SetPosition(ball->position() + Vector3(-0.9f, 0, 0));
  Steps(1);
  EXPECT_LT(ball->velocity().x, 2.0f);
  ExpectNear(pusher->position(), pusher->transform()->position(), 1e-5f);

  // Code moving a dynamic body's transform teleports it.
  ball->transform()->SetPosition(Vector3(10, 0.5f, 10));
  Physics::SyncTransforms();
  ExpectNear(ball->position(), Vector3(10, 0.5f, 10), 1e-5f);
}

TEST_F(PhysicsTest, ADisabledBodySimulatesAndAnInactiveOneLeavesTheWorld) {
  Rigidbody* rb = Ball("Ball", Vector3(0, 10, 0));
  rb->SetEnabled(false);
  Steps(10);
  EXPECT_LT(rb->transform()->position().y, 9.9f);

  rb->gameObject()->SetActive(false);
  const Vector3 parked = rb->transform()->position();
  Steps(10);
  ExpectNear(rb->transform()->position(), parked, 1e-6f);
  EXPECT_FALSE(Physics::CheckSphere(parked, 0.1f));

  // Reactivated with the component still disabled: no hook announces it, the step finds it.
  rb->gameObject()->SetActive(true);
  EXPECT_TRUE(Physics::CheckSphere(parked, 0.1f));
  Steps(1);
  EXPECT_LT(rb->transform()->position().y, parked.y);
}

TEST_F(PhysicsTest, SleepingBodiesWakeWhenMovedOrPushed) {
  Box("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
  Rigidbody* rb = Ball("Ball", Vector3(0, 0.5f, 0));
  Rigidbody* racer = Ball("Racer", Vector3(3, 0.5f, 0));
  racer->SetSleepingEnabled(false);
  Steps(200);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_FALSE(racer->IsSleeping());
  rb->AddForce(Vector3(0, 0, 5), ForceMode::VelocityChange);
  Steps(1);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_GT(rb->velocity().z, 4);
  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_EQ(rb->velocity(), Vector3());
  rb->WakeUp();
  EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(PhysicsTest, BodiesMadeAndDestroyedOverAndOverReuseTheSameBulletMemory) {
  // The heap the engine's Bullet objects come from hands freed slots out again: races that
  // come and go on a world reset, and bodies made and destroyed within one, leave its size as
  // it was after the first round.
  auto round = [this] {
    Box("Floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
    for (int i = 0; i < 150; ++i) Ball("Ball" + std::to_string(i), Vector3(-30.0f + 0.4f * i, 2, 0));
    Steps(3);
    for (int i = 0; i < 3; ++i) {
      auto* ball = Ball("Short-lived", Vector3(0, 5, 0));
      Steps(1);
      roll::Object::Destroy(ball->gameObject());
      Steps(1);
    }
    EXPECT_TRUE(Physics::CheckSphere(Vector3(0, -0.5f, 0), 0.1f));
    Clean();
  };
  round();
  const std::size_t reserved = roll::phys::BulletHeap::reservedBytes();
  EXPECT_GT(reserved, 150u * sizeof(void*)) << "the bodies came from the heap";
  for (int i = 0; i < 3; ++i) round();
  EXPECT_EQ(roll::phys::BulletHeap::reservedBytes(), reserved);
}

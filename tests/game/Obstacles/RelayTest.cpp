/*
 * Sends weightless balls into blocks and trigger volumes and checks that the relay components pass
 * on enter and exit, with the right object, to listeners added in code or bound to a registered
 * operation. The fixture steps one 0.02 s physics step per frame, so a ball at speed 10 moves 0.2
 * units a frame and its path can be worked out beforehand. The last test has no physics: it turns
 * a camera and checks that a sign follows.
 */
#include "ObstacleScene.h"

#include "game/Obstacles/CollisionDetector.h"
#include "game/Obstacles/CollisionTest.h"
#include "game/Obstacles/LookCamera.h"
#include "game/Obstacles/TriggerDetector.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/render/Camera.h"

using namespace roll;

namespace {

using RelayTest = ObstacleScene;

// Makes a cube with sides of 2 at the origin, so it reaches from -1 to 1 on each axis.
GameObject* MakeBlock(const char* name, bool trigger) {
  auto* go = GameObject::Create(name);
  auto* box = go->AddComponent<BoxCollider>();
  box->SetSize({2, 2, 2});
  box->SetIsTrigger(trigger);
  return go;
}

}  // namespace

TEST_F(RelayTest, CollisionDetectorRelaysContactEnterAndExit) {
  auto* block = MakeBlock("Bumper", false);
  auto* detector = block->AddComponent<CollisionDetector>();
  std::vector<std::pair<char, GameObject*>> seen;
  Vector3 normal;
  detector->collisionEnterEvent.AddListener([&](const Collision& c) {
    seen.push_back({'+', c.gameObject});
    if (c.contactCount() > 0) normal = c.GetContact(0).normal;
  });
  detector->collisionExitEvent.AddListener([&](const Collision& c) { seen.push_back({'-', c.gameObject}); });
  // A second relay on the same contact with no listeners does nothing.
  block->AddComponent<CollisionDetector>();

  // The top of the block is at y = 1, at most 3 units below the ball's centre: 15 frames, well
  // within the limit of 100.
  Rigidbody* ball = MakeBall({0, 4, 0}, {0, -10, 0});
  loop.RunUntil([&] { return !seen.empty(); }, 100);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], std::make_pair('+', ball->gameObject()));
  EXPECT_LT(normal.y, -0.9f);  // from the ball, above, toward the block
  // Moving the ball away ends the contact. Its velocity is cleared too, since without gravity it
  // would glide on.
  ball->transform()->SetPosition({0, 20, 0});
  ball->SetVelocity(Vector3::zero());
  loop.RunFrames(3);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], std::make_pair('-', ball->gameObject()));
}

TEST_F(RelayTest, TriggerDetectorRelaysEntryAndExitWithTheOtherCollider) {
  auto* gate = MakeBlock("Gate", true);
  auto* detector = gate->AddComponent<TriggerDetector>();
  std::vector<std::pair<char, Collider*>> seen;
  detector->triggerEnterEvent.AddListener([&](Collider* c) { seen.push_back({'+', c}); });
  detector->triggerExitEvent.AddListener([&](Collider* c) { seen.push_back({'-', c}); });
  // In 100 frames the ball goes 20 units, from x = -5 to 15, so it crosses the whole gate once:
  // one enter, one exit.
  Rigidbody* ball = MakeBall({-5, 0, 0}, {10, 0, 0});
  loop.RunFrames(100);
  auto* ballCollider = ball->GetComponent<Collider>();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_pair('+', ballCollider));
  EXPECT_EQ(seen[1], std::make_pair('-', ballCollider));
}

TEST_F(RelayTest, SceneWiredListenerCallsARegisteredOperation) {
  auto* gate = MakeBlock("Gate", true);
  auto* detector = gate->AddComponent<TriggerDetector>();
  auto* probe = GameObject::Create("Probe")->AddComponent<CollisionTest>();
  const OperationInfo* debugTest = TypeRegistry::FindOperation("CollisionTest", "DebugTest");
  ASSERT_NE(debugTest, nullptr);
  std::string reason;
  // Binding can be refused; the reason is then filled in and printed with the failure.
  ASSERT_TRUE(detector->triggerEnterEvent.AddPersistentListener(probe, *debugTest, nullptr, &reason)) << reason;

  log::Capture capture;
  MakeBall({-5, 0, 0}, {10, 0, 0});
  loop.RunFrames(100);
  EXPECT_TRUE(capture.Contains(log::Level::Info, "game", "Test"));
}

TEST_F(RelayTest, CollisionTestLogsContactsAndTriggers) {
  auto* wall = MakeBlock("Wall", false);
  wall->transform()->SetPosition({0, 0, 10});
  wall->AddComponent<CollisionTest>();
  auto* gate = MakeBlock("Gate", true);
  gate->AddComponent<CollisionTest>();
  log::Capture capture;
  // The ball passes the gate around z = 0 first, then meets the wall's face at z = 9. That is at
  // most 14 units, or 70 of the 100 frames.
  MakeBall({0, 0, -5}, {0, 0, 10});
  loop.RunFrames(100);
  EXPECT_TRUE(capture.Contains(log::Level::Info, "game", "Trigger"));
  EXPECT_TRUE(capture.Contains(log::Level::Info, "game", "Collision"));
}

TEST_F(RelayTest, LookCameraFacesTheCameraUprightWithIt) {
  auto* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  // The roll of 15° tilts the camera's up vector, so a sign that merely stayed upright would fail.
  cam->transform()->SetRotation(Quaternion::Euler(25, 140, 15));
  cam->AddComponent<Camera>();
  auto* sign = GameObject::Create("Sign");
  sign->transform()->SetPosition({3, 1, 7});
  sign->AddComponent<LookCamera>();
  loop.RunFrames(2);
  const Transform* c = cam->transform();
  const Transform* s = sign->transform();
  // The sign faces against the camera's view direction, not toward its position; from (3, 1, 7)
  // the two differ.
  EXPECT_EQ(s->forward(), -c->forward());
  EXPECT_EQ(s->up(), c->up());

  cam->transform()->SetRotation(Quaternion::Euler(-10, 20, 0));
  loop.RunFrames(1);
  EXPECT_EQ(s->forward(), -c->forward());
  EXPECT_EQ(s->up(), c->up());
}

/*
 * Sends balls and bodies through trigger boxes and checks which objects hear of it, using a
 * HookLog on either side. The loop runs one physics step per frame, so the step counts set how far
 * things move. Sequence gives the enters and exits in order, and Count gives the number of one
 * hook.
 */
#include "PhysicsFixture.h"

using namespace roll;

namespace {

GameObject* TriggerBox(const std::string& name, Vector3 position, Vector3 size) {
  auto* go = GameObject::Create(name);
  go->transform()->SetPosition(position);
  auto* box = go->AddComponent<BoxCollider>();
  box->SetSize(size);
  box->SetIsTrigger(true);
  return go;
}

}  // namespace

// The slow ball moves 0.02 per step and the fast one 0.6. Ball and gate overlap for 1.5 of travel,
// so the fast ball is inside for only two or three steps and must still give one enter and one
// exit.
TEST_F(PhysicsTest, TriggersFireEnterAndExitOncePerCrossing) {
  for (float speed : {1.0f, 30.0f}) {
    SCOPED_TRACE(speed);
    Clean();
    GameObject* gate = TriggerBox("Gate", Vector3(0, 0, 0), Vector3(1, 4, 4));
    auto* gateLog = gate->AddComponent<HookLog>();
    Rigidbody* ball = Ball("Ball", Vector3(-3, 0, 0));
    ball->GetComponent<SphereCollider>()->SetRadius(0.25f);
    ball->SetUseGravity(false);
    ball->SetDrag(0);
    ball->SetVelocity(Vector3(speed, 0, 0));
    auto* ballLog = ball->gameObject()->AddComponent<HookLog>();

    // Enough steps for about 6 units of travel, from -3 past the gate to 3, and five to spare.
    Steps(static_cast<int>(6.0f / speed / 0.02f) + 5);
    EXPECT_GT(ball->position().x, 2.5f);
    EXPECT_EQ(gateLog->Sequence(), (std::vector<std::string>{"TriggerEnter:Ball", "TriggerExit:Ball"}));
    EXPECT_EQ(ballLog->Sequence(), (std::vector<std::string>{"TriggerEnter:Gate", "TriggerExit:Gate"}));
    // Only the slow ball is inside long enough for more than ten stays.
    if (speed < 2) {
      EXPECT_GT(gateLog->Count("TriggerStay"), 10);
    }
    EXPECT_EQ(ball->velocity().x, speed) << "a trigger does not push";
  }
}

TEST_F(PhysicsTest, TriggersNeedABodyOnOneSideAndKinematicCounts) {
  GameObject* zone = TriggerBox("Zone", Vector3(0, 0, 0), Vector3(2, 2, 2));
  auto* zoneLog = zone->AddComponent<HookLog>();
  Box("Wall", Vector3(0.5f, 0, 0), Vector3(1, 1, 1));  // static inside a static trigger: nothing
  Rigidbody* mover = Ball("Mover", Vector3(-4, 0, 0));
  mover->SetIsKinematic(true);
  auto* moverLog = mover->gameObject()->AddComponent<HookLog>();

  Steps(2);
  EXPECT_TRUE(zoneLog->entries.empty());
  for (int i = 0; i < 40; ++i) {
    // The new target is built on the position the last step reached, so each move needs its own
    // step. Forty moves of 0.2 lead from -4 to 4.
    mover->MovePosition(mover->position() + Vector3(0.2f, 0, 0));
    Steps(1);
  }
  EXPECT_NEAR(mover->transform()->position().x, 4, 1e-3f) << "the step writes a kinematic move back";
  // Wall is inside the zone throughout and still has no entry.
  EXPECT_EQ(zoneLog->Sequence(), (std::vector<std::string>{"TriggerEnter:Mover", "TriggerExit:Mover"}));
  EXPECT_EQ(moverLog->Sequence(), (std::vector<std::string>{"TriggerEnter:Zone", "TriggerExit:Zone"}));
}

TEST_F(PhysicsTest, ABodysTriggerChildReportsToTheChildAndTheBody) {
  Box("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
  GameObject* post = Box("Post", Vector3(3, 1, 0), Vector3(0.5f, 2, 0.5f));
  auto* postLog = post->AddComponent<HookLog>();
  Rigidbody* racer = Ball("Racer", Vector3(0, 0.5f, 0));
  auto* racerLog = racer->gameObject()->AddComponent<HookLog>();
  GameObject* sensor = TriggerBox("Sensor", Vector3(0, 0.4f, 0), Vector3(1.5f, 1, 1.5f));
  auto* sensorLog = sensor->AddComponent<HookLog>();
  // Reparenting is seen at the next sync: the static trigger joins the body.
  sensor->transform()->SetParent(racer->transform());
  Physics::SyncTransforms();
  EXPECT_EQ(sensor->GetComponent<BoxCollider>()->attachedRigidbody(), racer);

  Steps(5);
  EXPECT_EQ(racerLog->Count("CollisionEnter"), 1);
  // The sensor dips into the floor: a trigger on a body reports against static colliders too.
  EXPECT_EQ(sensorLog->Sequence(), (std::vector<std::string>{"TriggerEnter:Floor"}));
  EXPECT_EQ(racerLog->Count("TriggerEnter"), 1);

  // At x = 2.2 the sensor reaches 2.95 and overlaps the post, which begins at 2.75, while the ball
  // ends at 2.7 and stays clear of it.
  racer->SetPosition(Vector3(2.2f, 0.5f, 0));
  Steps(2);
  EXPECT_EQ(sensorLog->Count("TriggerEnter"), 2);
  EXPECT_EQ(racerLog->Count("TriggerEnter"), 2) << "the body's object hears its trigger child's hooks";
  EXPECT_EQ(racerLog->Count("CollisionEnter"), 1) << "the sensor adds no contact of the body";
  EXPECT_EQ(postLog->Sequence(), (std::vector<std::string>{"TriggerEnter:Sensor"}));
  EXPECT_EQ(postLog->Count("CollisionEnter"), 0);
}

TEST_F(PhysicsTest, ABodyRestingFlushWithATriggerStaysInIt) {
  Box("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
  // A pad whose top is the floor's surface, as checkpoint pads are laid.
  GameObject* pad = TriggerBox("Pad", Vector3(0, -0.25f, 0), Vector3(4, 0.5f, 4));
  auto* padLog = pad->AddComponent<HookLog>();
  Rigidbody* ball = Ball("Ball", Vector3(0, 0.5f, 0));
  // Keeps the ball simulated during the quiet steps between pushes.
  ball->SetSleepingEnabled(false);
  for (int i = 0; i < 10; ++i) {
    ball->AddForce(Vector3(0, -20, 0));  // press it down a little, then let it go, over and over
    Steps(10);
  }
  // The depth of contact changes as the force comes and goes; a flickering overlap would show up
  // as further enters or as an exit.
  EXPECT_LE(padLog->Count("TriggerEnter"), 1);
  EXPECT_EQ(padLog->Count("TriggerExit"), 0);
}

/*
 * Checks how forces and torques turn into velocity. Each test queues them on a body, runs fixed
 * steps of 0.02 s and compares the velocity or position with a value worked out by hand. Gravity
 * and drag are switched off wherever they would blur that value.
 */
#include "PhysicsFixture.h"

using namespace roll;

namespace {

Rigidbody* FloatingBall() {
  auto* go = GameObject::Create("Ball");
  go->AddComponent<SphereCollider>();  // radius 0.5: inertia 0.4·m·r²
  auto* rb = go->AddComponent<Rigidbody>();
  rb->SetMass(2);
  rb->SetUseGravity(false);
  rb->SetDrag(0);
  rb->SetAngularDrag(0);
  return rb;
}

// For the Force row, 4 · 0.02 / 2 = 0.04 and 1 · 0.02 / 0.2 = 0.1, where I = 0.4 · 2 · 0.5² = 0.2.
// Changing the ball's mass or radius means working the table out again.
struct ModeCase {
  ForceMode mode;
  float linear;   // Δv for a force of 4 N on 2 kg over one 0.02 s step
  float angular;  // Δω for a torque of 1 N·m with I = 0.2 kg·m²
};

// Force Δv = F·dt/m, Acceleration F·dt, Impulse F/m, VelocityChange F (torques: I in place of m).
const ModeCase kModes[] = {
    {ForceMode::Force, 0.04f, 0.1f},
    {ForceMode::Acceleration, 0.08f, 0.02f},
    {ForceMode::Impulse, 2.0f, 5.0f},
    {ForceMode::VelocityChange, 4.0f, 1.0f},
};

}  // namespace

TEST_F(PhysicsTest, ForceModesChangeVelocityAtTheNextStepOnly) {
  for (const ModeCase& c : kModes) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Clean();
    Rigidbody* rb = FloatingBall();
    Steps(1);
    rb->AddForce(Vector3(4, 0, 0), c.mode);
    rb->AddTorque(Vector3(0, 1, 0), c.mode);
    EXPECT_EQ(rb->velocity(), Vector3()) << "forces act at the next step, not at once";
    Steps(1);
    ExpectNear(rb->velocity(), Vector3(c.linear, 0, 0), 1e-4f);
    ExpectNear(rb->angularVelocity(), Vector3(0, c.angular, 0), 1e-4f);
    // With no drag the velocity must hold; a Force still acting would take 0.04 to 0.08.
    Steps(1);
    ExpectNear(rb->velocity(), Vector3(c.linear, 0, 0), 1e-4f, "a force acts for one step");
  }
}

TEST_F(PhysicsTest, ForcesAccumulateAndRelativeForcesUseTheBodyAxes) {
  Rigidbody* rb = FloatingBall();
  rb->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // local +z is world +x
  Steps(1);
  rb->AddForce(Vector3(0, 0, 1), ForceMode::VelocityChange);
  rb->AddForce(Vector3(0, 0, 2), ForceMode::VelocityChange);
  rb->AddRelativeForce(Vector3(0, 0, 1), ForceMode::VelocityChange);
  Steps(1);
  // The two world forces add up to 1 + 2 = 3 along z, while the relative one is turned by the body
  // onto world +x.
  ExpectNear(rb->velocity(), Vector3(1, 0, 3), 1e-4f);
}

TEST_F(PhysicsTest, DefaultsGravityAndSpinCap) {
  EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
  auto* go = GameObject::Create("Ball");
  go->AddComponent<SphereCollider>();
  auto* rb = go->AddComponent<Rigidbody>();
  rb->SetAngularDrag(0);
  EXPECT_FLOAT_EQ(rb->maxAngularVelocity(), 50);
  Steps(1);
  EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-4f);
  // The torque asks for 200 rad/s at once, so the step must cut it to the cap of 50. Angular drag
  // is zero, or the result would fall short of 50.
  rb->AddTorque(Vector3(0, 0, 200), ForceMode::VelocityChange);
  Steps(1);
  EXPECT_NEAR(rb->angularVelocity().magnitude(), 50, 1e-3f);
}

TEST_F(PhysicsTest, KinematicBodiesIgnoreForcesAndGravity) {
  Rigidbody* rb = Ball("Ball", Vector3(0, 5, 0));
  rb->SetIsKinematic(true);
  // A dynamic ball would be thrown upward by this; here both the body and its transform must stay
  // put.
  rb->AddForce(Vector3(0, 100, 0), ForceMode::Impulse);
  Steps(10);
  ExpectNear(rb->position(), Vector3(0, 5, 0), 1e-5f);
  ExpectNear(rb->transform()->position(), Vector3(0, 5, 0), 1e-5f);
}

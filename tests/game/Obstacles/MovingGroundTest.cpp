#include "MotionScene.h"

#include "game/Obstacles/ConveyorBelt.h"
#include "game/Obstacles/Fan.h"
#include "game/Obstacles/RotatingPlatform.h"
#include "game/Obstacles/Rotator.h"
#include "game/Racers/GameMechanic.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <vector>

using namespace roll;

namespace {

/// A racer whose steering is set by the test.
class SteeredRacer final : public GameMechanic {
public:
  // Left at its default of zero, it counts as not steering, which the tests of the belt's push
  // start from.
  Vector3 steering;

protected:
  // With Move empty the racer adds no motion of its own, so its steering is only a signal to the
  // belt and a change in its velocity comes from outside.
  void HandleInputs() override { relativeInput = steering; }
  void Move() override {}
};

class MovingGroundTest : public MotionScene {
protected:
  SteeredRacer* MakeRacer(Vector3 position) {
    Rigidbody* body = MakeBall(position, kPlayerLayer, "Racer");
    auto* racer = body->gameObject()->AddComponent<SteeredRacer>();
    racer->myBody = body;
    racer->visual = GameObject::Create("Visual", body->transform());
    racer->gyroscope = GameObject::Create("Gyroscope", body->transform())->transform();
    return racer;
  }
  static Rigidbody* BodyOf(SteeredRacer* racer) { return racer->myBody.get(); }
  static Collider* ColliderOf(Component* c) { return c->GetComponent<Collider>(); }

  /// A belt whose forward axis is world +x.
  ConveyorBelt* MakeBelt(float movingSpeed, float force) {
    auto* go = GameObject::Create("Belt");
    // A yaw of 90 degrees turns local +z onto world +x, which keeps the belt's effect in x apart
    // from motion the tests give a racer along z.
    go->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    go->AddComponent<MeshFilter>();
    auto* belt = go->AddComponent<ConveyorBelt>();
    belt->meshRenderer = go->AddComponent<MeshRenderer>();
    belt->movingSpeed = movingSpeed;
    belt->force = force;
    return belt;
  }

  /// A fan blowing along world +x.
  Fan* MakeFan(float fanSpeed) {
    auto* go = GameObject::Create("Fan");
    go->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* fan = go->AddComponent<Fan>();
    fan->fanSpeed = fanSpeed;
    return fan;
  }
};

}  // namespace

TEST_F(MovingGroundTest, BeltCarriesARacerOneUnitPerSecondWhateverItsOwnSpeed) {
  ConveyorBelt* belt = MakeBelt(1, 10);
  SteeredRacer* racer = MakeRacer({0, 0, 0});
  racer->steering = {0, 0, 1};  // steering: carried, never pushed
  loop.RunFrame();
  BodyOf(racer)->SetVelocity({0, 0, 2});
  const Vector3 start = racer->transform()->position();

  belt->EnterMovingGround(ColliderOf(racer));
  // Fifty frames of 0.02 s make one second: the belt at speed 1 adds 1 in x, while the racer's own
  // velocity adds 2 in z. The velocity checked below stays as it was set, so carrying shifts the
  // position and does not go through the velocity.
  loop.RunFrames(50);
  const Vector3 moved = racer->transform()->position() - start;
  EXPECT_NEAR(moved.x, 1, 1e-4f);
  EXPECT_NEAR(moved.z, 2, 1e-4f);
  EXPECT_LT(Vector3::Distance(BodyOf(racer)->velocity(), {0, 0, 2}), 1e-5f);
}

TEST_F(MovingGroundTest, BeltPushesOnlyInStepsWithoutSteeringAndOnlyRacers) {
  ConveyorBelt* belt = MakeBelt(0, 10);
  SteeredRacer* racer = MakeRacer({0, 0, 0});
  Rigidbody* crate = MakeBall({0, 0, 5}, 0, "Crate");
  loop.RunFrame();
  belt->EnterMovingGround(ColliderOf(racer));
  belt->EnterMovingGround(ColliderOf(crate));

  // Each push is 10 N on 1 kg for one 0.02 s step, added after a step and applied at the next.
  loop.RunFrames(10);
  EXPECT_NEAR(BodyOf(racer)->velocity().x, 9 * 0.2f, 1e-4f);
  // The steering set now is seen by the racer's next frame step, after that frame's step.
  racer->steering = {0, 0, -1};
  loop.RunFrames(10);
  EXPECT_NEAR(BodyOf(racer)->velocity().x, 11 * 0.2f, 1e-4f);
  racer->steering = Vector3::zero();
  loop.RunFrames(5);
  EXPECT_NEAR(BodyOf(racer)->velocity().x, 14 * 0.2f, 1e-4f);
  EXPECT_EQ(crate->velocity(), Vector3::zero());
  EXPECT_NEAR(BodyOf(racer)->velocity().z, 0, 1e-5f);
}

TEST_F(MovingGroundTest, BeltGivesEachRacerOneRoutineAndEachExitStopsOnlyItsOwn) {
  ConveyorBelt* belt = MakeBelt(1, 0);
  SteeredRacer* a = MakeRacer({0, 0, 0});
  SteeredRacer* b = MakeRacer({0, 0, 5});
  // A collider below the racer's body stands for the racer; one with no body starts nothing.
  auto* shell = GameObject::Create("Shell", a->transform())->AddComponent<SphereCollider>();
  auto* bolt = GameObject::Create("Bolt")->AddComponent<BoxCollider>();
  bolt->transform()->SetPosition({0, 0, -10});  // clear of the racers, which it would push out
  loop.RunFrame();

  belt->EnterMovingGround(ColliderOf(a));
  belt->EnterMovingGround(shell);  // reported twice: still carried once
  belt->EnterMovingGround(ColliderOf(b));
  belt->EnterMovingGround(bolt);
  belt->ExitMovingGround(bolt);
  EXPECT_EQ(belt->CarriedCount(), 2u);
  loop.RunFrames(25);
  // 25 frames × 0.02 s × speed 1 = 0.5. A second routine for the shell's report would have carried
  // this racer twice as far.
  EXPECT_NEAR(a->transform()->position().x, 0.5f, 1e-4f);
  EXPECT_NEAR(b->transform()->position().x, 0.5f, 1e-4f);

  // The racer came in by two colliders, yet one exit by either of them ends its carrying, because
  // the belt keeps one entry per racer and does not count colliders.
  belt->ExitMovingGround(shell);
  EXPECT_EQ(belt->CarriedCount(), 1u);
  loop.RunFrames(25);
  EXPECT_NEAR(a->transform()->position().x, 0.5f, 1e-4f);
  EXPECT_NEAR(b->transform()->position().x, 1.0f, 1e-4f);
}

TEST_F(MovingGroundTest, DisabledBeltCarriesNobodyUntilRacersEnterAgain) {
  ConveyorBelt* belt = MakeBelt(1, 0);
  SteeredRacer* racer = MakeRacer({0, 0, 0});
  loop.RunFrame();
  belt->EnterMovingGround(ColliderOf(racer));
  loop.RunFrames(10);
  belt->SetEnabled(false);
  // No frame runs between the switch and this check, so the list has to empty during the
  // SetEnabled call itself.
  EXPECT_EQ(belt->CarriedCount(), 0u);
  belt->EnterMovingGround(ColliderOf(racer));  // relayed while switched off: ignored
  EXPECT_EQ(belt->CarriedCount(), 0u);
  loop.RunFrames(10);
  EXPECT_NEAR(racer->transform()->position().x, 0.2f, 1e-4f);

  belt->SetEnabled(true);
  belt->EnterMovingGround(ColliderOf(racer));
  loop.RunFrames(10);
  // The 0.2 from before the switch plus ten frames of 0.02; the frames spent disabled add nothing.
  EXPECT_NEAR(racer->transform()->position().x, 0.4f, 1e-4f);
}

TEST_F(MovingGroundTest, BeltSurfaceScrollsToItsVerticalTilingThenStartsOver) {
  clock.SetStep(1.0 / 64);  // frame times that add up exactly
  ConveyorBelt* belt = MakeBelt(1, 0);
  Material* surface = belt->meshRenderer->material();
  // At speed 1 the scroll grows by 1/64 a frame, so a vertical tiling of 2 is reached in frame
  // 128. Since 1/64 is an exact binary fraction, the sums carry no rounding error and can be
  // compared with EXPECT_EQ.
  surface->SetMainTextureScale({1, 2});
  loop.RunFrames(127);
  EXPECT_EQ(belt->MaterialTiling(), 127.0f / 64);
  EXPECT_EQ(surface->mainTextureOffset(), Vector2(0, 127.0f / 64));
  loop.RunFrame();  // reaches the tiling: applied as it is, and the scroll starts over
  // The offset is written before the scroll is set back, so the surface shows the full 2 for this
  // frame while the counter already reads 0. The next frame therefore shows 1/64.
  EXPECT_EQ(surface->mainTextureOffset(), Vector2(0, 2));
  EXPECT_EQ(belt->MaterialTiling(), 0);
  loop.RunFrame();
  EXPECT_EQ(surface->mainTextureOffset(), Vector2(0, 1.0f / 64));
}

TEST_F(MovingGroundTest, FanPushesOncePerPhysicsStepAtAnyFrameRate) {
  // 10 N on 1 kg for 0.02 s per push, one push per physics step: a body in the stream has the
  // same speed and has come as far after a second of game time, whatever the frame rate.
  struct Case {
    int fps;
    float speed;
    float distance;
  };
  std::vector<Case> cases;
  for (int fps : {30, 60, 120, 240}) {
    SCOPED_TRACE(fps);
    Clean();
    clock.SetStep(1.0 / fps);
    Fan* fan = MakeFan(10);
    Rigidbody* body = MakeBall({0, 0, 0});
    fan->StartAirflow(ColliderOf(body));
    loop.RunFrames(fps);
    cases.push_back({fps, body->velocity().x, body->transform()->position().x});
    // The push of the call and then one per step: 50 steps in the second.
    EXPECT_NEAR(cases.back().speed, 10, 1e-3f);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fps);
    EXPECT_NEAR(c.distance, cases[1].distance, 0.05f);
  }
}

TEST_F(MovingGroundTest, FanTreatsEachColliderOfARacerAsItsOwnEntry) {
  Fan* fan = MakeFan(10);
  Rigidbody* body = MakeBall({0, 0, 0});
  // Unlike the belt, which keeps one entry per racer, the fan keeps one per collider, so a body
  // with two colliders in the stream is pushed twice a frame.
  auto* wing = GameObject::Create("Wing", body->transform())->AddComponent<SphereCollider>();
  fan->StartAirflow(ColliderOf(body));
  fan->StartAirflow(wing);
  fan->StartAirflow(wing);  // already blown: nothing more
  EXPECT_EQ(fan->AirflowCount(), 2u);
  loop.RunFrames(10);
  EXPECT_NEAR(body->velocity().x, 10 * 2 * 0.2f, 1e-4f);

  fan->StopAirflow(wing);
  // A repeated stop finds no entry and must leave the body's own one running.
  fan->StopAirflow(wing);
  EXPECT_EQ(fan->AirflowCount(), 1u);
  loop.RunFrames(10);
  // Twenty pushes had landed before the stop. The ten frames after it land ten of the body's, and
  // the extra 0.2 is the wing's last push, made in the frame before the stop: 31 × 0.2 = 6.2.
  EXPECT_NEAR(body->velocity().x, (20 + 10) * 0.2f + 0.2f, 1e-4f);

  fan->StopAirflow(ColliderOf(body));
  const float before = body->velocity().x;
  loop.RunFrames(10);
  EXPECT_NEAR(body->velocity().x, before + 0.2f, 1e-4f);  // the last push still lands once
}

TEST_F(MovingGroundTest, PlatformCarriesRacersAndKeepsTheirWorldPosesOnEnterAndExit) {
  auto* base = GameObject::Create("Platform");
  auto* disc = GameObject::Create("Disc", base->transform());
  disc->transform()->SetLocalPosition({0, 1, 0});
  auto* platform = base->AddComponent<RotatingPlatform>();
  platform->rotatingPlatform = disc->transform();
  auto* turn = base->AddComponent<Rotator>();
  turn->objectToRotateTransform = disc->transform();
  turn->rotateVector = {0, 90, 0};
  turn->rotateSpeed = 90;
  turn->rotateEase = Ease::Linear;
  turn->loopType = LoopType::Incremental;

  Rigidbody* a = MakeBall({3, 1.5f, 0}, kPlayerLayer, "A");
  Rigidbody* b = MakeBall({0, 1.5f, -2}, kBotLayer, "B");
  a->transform()->SetRotation(Quaternion::Euler(0, 10, 0));
  // Gives the disc time to start turning before the racers enter, so that keeping their world
  // poses takes a real conversion into the disc's space.
  loop.RunFrames(5);

  const Vector3 poseA = a->transform()->position();
  const Quaternion turnA = a->transform()->rotation();
  platform->EnterMovingGroundCollider(ColliderOf(a));
  platform->EnterMovingGroundCollider(ColliderOf(b));
  EXPECT_EQ(a->transform()->parent(), disc->transform());
  EXPECT_EQ(a->transform()->position(), poseA);
  EXPECT_EQ(a->transform()->rotation(), turnA);
  ASSERT_EQ(platform->EggsList().size(), 2u);
  EXPECT_EQ(platform->EggsList()[0].get(), a->transform());
  // The pose as seen from the disc. A carried racer keeps it while the disc turns, so putting it
  // back through the disc's later transform must give the racer's world pose at that time.
  const Vector3 onDisc = disc->transform()->InverseTransformPoint(poseA);
  const Quaternion turnOnDisc = Quaternion::Inverse(disc->transform()->rotation()) * turnA;

  loop.RunFrames(30);
  EXPECT_LT(Vector3::Distance(a->transform()->position(), disc->transform()->TransformPoint(onDisc)), 1e-3f);
  EXPECT_TRUE(a->transform()->rotation() == disc->transform()->rotation() * turnOnDisc);

  // Leaving keeps the pose the platform gave, now in world space, and the platform turns on alone.
  const Vector3 leftAt = a->transform()->position();
  const Quaternion leftTurned = a->transform()->rotation();
  platform->ExitMovingGroundCollider(ColliderOf(a));
  EXPECT_EQ(a->transform()->parent(), nullptr);
  EXPECT_LT(Vector3::Distance(a->transform()->position(), leftAt), 1e-5f);
  EXPECT_TRUE(a->transform()->rotation() == leftTurned);
  ASSERT_EQ(platform->EggsList().size(), 1u);
  // The list keeps the order of entry, so B moves up to the front once A has left.
  EXPECT_EQ(platform->EggsList()[0].get(), b->transform());
  loop.RunFrames(30);
  EXPECT_LT(Vector3::Distance(a->transform()->position(), leftAt), 1e-4f);
  EXPECT_TRUE(a->transform()->rotation() == leftTurned);

  // A body that never entered stays where it is parented.
  Rigidbody* c = MakeBall({9, 0, 0}, kBotLayer, "C");
  auto* holder = GameObject::Create("Holder");
  c->transform()->SetParent(holder->transform());
  // An exit that cleared the parent without looking for an entry would pull this body off its
  // holder.
  platform->ExitMovingGroundCollider(ColliderOf(c));
  EXPECT_EQ(c->transform()->parent(), holder->transform());
}

TEST_F(MovingGroundTest, ARacerDestroyedOnTheBeltLeavesItsList) {
  ConveyorBelt* belt = MakeBelt(1, 0);
  SteeredRacer* gone = MakeRacer({0, 0, 0});
  SteeredRacer* stays = MakeRacer({0, 0, 5});
  loop.RunFrame();
  belt->EnterMovingGround(ColliderOf(gone));
  belt->EnterMovingGround(ColliderOf(stays));
  loop.RunFrames(5);
  // No exit is reported for the destroyed racer, so the belt has to drop the entry itself.
  Object::Destroy(gone->gameObject());
  loop.RunFrame();
  EXPECT_EQ(belt->CarriedCount(), 1u);
  loop.RunFrames(3);
  EXPECT_EQ(belt->CarriedCount(), 1u);
  // Nine frames since entering, 5 + 1 + 3, at 0.02 each: the other racer's carrying did not miss a
  // frame.
  EXPECT_NEAR(stays->transform()->position().x, 0.18f, 1e-4f);
}

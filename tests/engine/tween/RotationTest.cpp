/*
 * Checks tweens that turn a Transform: which way round they go, about whose axes, and where they
 * end. Rotations are compared by the angle between quaternions, because different Euler angles can
 * describe the same orientation. As an end pose cannot show the path taken to it, the tests also
 * look at the halfway pose, and one of them tracks the farthest turn along the way. Linear easing
 * is set wherever a halfway pose is checked, so half the time means half the turn.
 */
#include "TweenFixture.h"

#include "engine/core/Transform.h"
#include "engine/tween/TransformShortcuts.h"

using namespace roll;

namespace {

::testing::AssertionResult SameRotation(Quaternion a, Quaternion b, float degrees = 0.01f) {
  const float angle = Quaternion::Angle(a, b);
  if (angle <= degrees) return ::testing::AssertionSuccess();
  // Euler angles serve the failure message alone; the verdict has already been made from the
  // angle.
  const Vector3 ea = a.eulerAngles(), eb = b.eulerAngles();
  return ::testing::AssertionFailure() << angle << "° apart: (" << ea.x << ", " << ea.y << ", " << ea.z << ") vs ("
                                       << eb.x << ", " << eb.y << ", " << eb.z << ")";
}

}  // namespace

TEST_F(TweenTest, RotateModesAboutOneAxis) {
  struct Case {
    const char* name;
    RotateMode mode;
    bool relative;
    float halfwayYaw;   // the yaw at half time, degrees
    float largestTurn;  // the farthest the rotation gets from the start, degrees
  };
  // The short way to 350 is -10, so halfway is -5 and the turn never exceeds 10. The full way
  // passes 175 at half time. Its limit is 180 because the angle between two orientations cannot be
  // larger, however far the turn has gone.
  const Case cases[] = {
      {"350 by 10 the short way", RotateMode::Fast, false, -5, 10},
      {"a relative turn takes the short way too", RotateMode::Fast, true, -5, 10},
      {"full angle", RotateMode::FastBeyond360, false, 175, 180},
      {"world axes", RotateMode::WorldAxisAdd, false, 175, 180},
      {"local axes", RotateMode::LocalAxisAdd, false, 175, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clean();
    Transform* t = GameObject::Create()->transform();
    TweenHandle h = tween::DORotate(t, Vector3(0, 350, 0), 1, c.mode).SetEase(Ease::Linear);
    // Has to come before the first frame, while the tween has not started. The object starts at no
    // rotation, so the relative and absolute targets coincide here.
    if (c.relative) h.SetRelative();
    float largest = 0;
    for (int i = 0; i < 30; ++i) {
      loop.RunFrame();
      // Sampled after every frame, since a turn the wrong way round would still pass the check of
      // the end pose.
      largest = std::max(largest, Quaternion::Angle(Quaternion::identity(), t->rotation()));
    }
    EXPECT_TRUE(SameRotation(t->rotation(), Quaternion::Euler(0, c.halfwayYaw, 0)));
    for (int i = 0; i < 30; ++i) {
      loop.RunFrame();
      largest = std::max(largest, Quaternion::Angle(Quaternion::identity(), t->rotation()));
    }
    // The end is the same for each row: -10 and 350 are one orientation.
    EXPECT_TRUE(SameRotation(t->rotation(), Quaternion::Euler(0, 350, 0)));
    EXPECT_LE(largest, c.largestTurn + 0.01f);
  }
}

TEST_F(TweenTest, ShortestWrapsEachAxisOnItsOwn) {
  Transform* t = GameObject::Create()->transform();
  t->SetRotation(Quaternion::Euler(10, 20, 0));
  tween::DORotate(t, Vector3(30, 300, 0), 1).SetEase(Ease::Linear);  // x: +20, y: 280 → −80
  loop.RunFrames(30);
  // Halfway, x is 10 + 10 = 20 and y is 20 - 40 = -20. Without the wrap y would be at 20 + 140 =
  // 160.
  EXPECT_TRUE(SameRotation(t->rotation(), Quaternion::Euler(20, -20, 0)));
  loop.RunFrames(30);
  EXPECT_TRUE(SameRotation(t->rotation(), Quaternion::Euler(30, 300, 0)));
}

TEST_F(TweenTest, AddModesTurnAboutWorldOrOwnAxes) {
  // The start must be turned: from no rotation, world and own axes coincide and the two modes
  // could not be told apart.
  const Quaternion start = Quaternion::Euler(0, 90, 0);
  Transform* world = GameObject::Create()->transform();
  Transform* local = GameObject::Create()->transform();
  world->SetRotation(start);
  local->SetRotation(start);
  tween::DORotate(world, Vector3(90, 0, 0), 1, RotateMode::WorldAxisAdd).SetEase(Ease::Linear);
  tween::DORotate(local, Vector3(90, 0, 0), 1, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
  loop.RunFrames(30);
  // The order of the product is what differs: a turn about world axes multiplies from the left,
  // one about the object's own axes from the right.
  EXPECT_TRUE(SameRotation(world->rotation(), Quaternion::Euler(45, 0, 0) * start));
  EXPECT_TRUE(SameRotation(local->rotation(), start * Quaternion::Euler(45, 0, 0)));
  loop.RunFrames(30);
  EXPECT_TRUE(SameRotation(world->rotation(), Quaternion::Euler(90, 0, 0) * start));
  EXPECT_TRUE(SameRotation(local->rotation(), start * Quaternion::Euler(90, 0, 0)));
  EXPECT_FALSE(SameRotation(world->rotation(), local->rotation()));
}

TEST_F(TweenTest, LocalRotateUnderATurnedParent) {
  Transform* parent = GameObject::Create("Parent")->transform();
  parent->SetRotation(Quaternion::Euler(0, 90, 0));
  Transform* a = GameObject::Create("A", parent)->transform();
  Transform* b = GameObject::Create("B", parent)->transform();
  // The parent's 90° yaw separates the two calls: the first target is measured against the parent,
  // the second against the world, so the second must cancel the parent's turn.
  tween::DOLocalRotate(a, Vector3(0, 0, 90), 1);
  tween::DORotate(b, Vector3(0, 0, 90), 1);
  loop.RunFrames(60);
  EXPECT_TRUE(SameRotation(a->localRotation(), Quaternion::Euler(0, 0, 90)));
  EXPECT_TRUE(SameRotation(b->rotation(), Quaternion::Euler(0, 0, 90)));
}

TEST_F(TweenTest, RotationFromAndIncrementalLoops) {
  Transform* from = GameObject::Create()->transform();
  tween::DORotate(from, Vector3(0, 90, 0), 1).From();
  // From() puts the given rotation in place at once, before any frame has run; the tween then
  // leads back to where the object was.
  EXPECT_TRUE(SameRotation(from->rotation(), Quaternion::Euler(0, 90, 0)));

  Transform* spin = GameObject::Create()->transform();
  tween::DORotate(spin, Vector3(0, 0, 120), 0.5f, RotateMode::FastBeyond360)
      .SetEase(Ease::Linear)
      .SetLoops(3, LoopType::Incremental);
  // A loop of 0.5 s is 30 frames, so 45 frames make one and a half loops: 120 + 60 degrees.
  loop.RunFrames(45);  // half of the second loop: 180°
  EXPECT_TRUE(SameRotation(spin->rotation(), Quaternion::Euler(0, 0, 180)));
  loop.RunFrames(45);
  // 90 frames have run by now, so the 1 s From tween is over and back at its start.
  EXPECT_TRUE(SameRotation(from->rotation(), Quaternion::identity()));
  EXPECT_TRUE(SameRotation(spin->rotation(), Quaternion::identity()));  // three loops of 120°
}

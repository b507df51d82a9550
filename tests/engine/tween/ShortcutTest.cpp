#include "TweenFixture.h"

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/BodyShortcuts.h"
#include "engine/tween/TransformShortcuts.h"
#include "engine/tween/UiShortcuts.h"

using namespace roll;

namespace {

// A kinematic body as the physics module offers it: target poses are taken during the next step.
class FakeBody : public Component {
public:
  Vector3 position() const { return position_; }
  Quaternion rotation() const { return rotation_; }
  // Only notes the target; position() keeps its old value until Step() runs. Calls made outside a
  // fixed step are counted so that the test can demand none.
  void MovePosition(Vector3 p) {
    pendingPosition_ = p;
    if (!Time::inFixedTimeStep()) ++movesOutsideSteps;
  }
  void MoveRotation(Quaternion q) {
    pendingRotation_ = q;
    if (!Time::inFixedTimeStep()) ++movesOutsideSteps;
  }
  // Run by the test's physics system, after the tweens of the same fixed step have set their
  // targets.
  void Step() {
    position_ = pendingPosition_;
    rotation_ = pendingRotation_;
  }
  int movesOutsideSteps = 0;

private:
  Vector3 position_, pendingPosition_;
  Quaternion rotation_, pendingRotation_;
};

struct FakeCanvasGroup {
  float alpha() const { return a; }
  void SetAlpha(float v) { a = v; }
  float a = 1;
};

struct FakeImage {
  Color color() const { return c; }
  void SetColor(Color v) { c = v; }
  Color c{0.2f, 0.4f, 0.6f, 1};
};

struct FakeRect {
  Vector2 anchoredPosition() const { return p; }
  void SetAnchoredPosition(Vector2 v) { p = v; }
  Vector2 p{30, -20};
};

}  // namespace

TEST_F(TweenTest, TransformShortcutsTouchOnlyTheirProperty) {
  Transform* parent = GameObject::Create("Parent")->transform();
  parent->SetPosition(Vector3(100, 0, 0));
  Transform* t = GameObject::Create("T", parent)->transform();
  t->SetLocalPosition(Vector3(1, 2, 3));
  Transform* s = GameObject::Create("S")->transform();
  Transform* w = GameObject::Create("W", parent)->transform();

  // Children of a parent at x = 100 make local and world values differ, so mixing up the two
  // spaces would show in the results.
  tween::DOLocalMoveY(t, 7, 1);
  tween::DOScale(s, 3, 1);
  tween::DOMove(w, Vector3(5, 6, 7), 1);
  loop.RunFrames(60);
  EXPECT_EQ(t->localPosition(), Vector3(1, 7, 3));
  EXPECT_EQ(s->localScale(), Vector3(3, 3, 3));
  EXPECT_EQ(w->position(), Vector3(5, 6, 7));

  tween::DOMoveZ(t, 0, 1);
  tween::DOLocalMove(s, Vector3(1, 1, 1), 1);
  tween::DOMoveX(w, 0, 1);
  loop.RunFrames(60);
  // World x is the parent's 100 plus the local 1. Moving z alone must leave x and y as they were.
  EXPECT_EQ(t->position(), Vector3(101, 7, 0));
  EXPECT_EQ(s->localPosition(), Vector3(1, 1, 1));
  EXPECT_EQ(w->position(), Vector3(0, 6, 7));
}

TEST_F(TweenTest, BodyTweensMoveThroughTheFixedStep) {
  FakeBody* body = GameObject::Create("Body")->AddComponent<FakeBody>();
  // The system holds a Ref instead of a plain pointer because the body is destroyed below while
  // the system is still registered; the test of ref then skips the step.
  const int physics = PlayerLoop::AddSystem(PlayerLoop::Phase::Physics, [ref = Ref<FakeBody>(body)] {
    if (ref) ref->Step();
  });
  tween::DOMove(body, Vector3(10, 0, 0), 1).SetEase(Ease::Linear);
  tween::DORotate(body, Vector3(0, 90, 0), 1).SetEase(Ease::Linear);
  loop.RunFrames(30);
  EXPECT_EQ(body->movesOutsideSteps, 0);
  // Compared with fixed time, not frame time, as the body advances in whole steps of 0.02 s.
  EXPECT_NEAR(body->position().x, 10 * Time::fixedTime(), 1e-4f);
  // One frame beyond 1 s leaves room for the last of the fifty fixed steps.
  loop.RunFrames(31);
  EXPECT_EQ(body->position(), Vector3(10, 0, 0));
  EXPECT_LE(Quaternion::Angle(body->rotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
  EXPECT_EQ(Tweens::activeCount(), 0);

  // Linked: destroying the body's object ends its tweens.
  TweenHandle h = tween::DOMove(body, Vector3::zero(), 1);
  loop.RunFrames(5);
  Object::Destroy(body->gameObject());
  loop.RunFrames(5);
  EXPECT_FALSE(h.IsActive());
  // Taken out again so that the system does not outlast this test.
  PlayerLoop::RemoveSystem(physics);
}

TEST_F(TweenTest, FadeChangesOnlyTheAlpha) {
  FakeCanvasGroup group;
  FakeImage image;
  tween::DOFade(&group, 0, 1).SetEase(Ease::Linear);
  tween::DOFade(&image, 0.5f, 1).SetEase(Ease::Linear);
  loop.RunFrames(30);
  EXPECT_NEAR(group.a, 0.5f, 1e-4f);
  // Halfway from 1 to 0.5.
  EXPECT_NEAR(image.c.a, 0.75f, 1e-4f);
  image.c.r = 0.9f;  // someone else tints the image meanwhile: the fade must keep the tint
  loop.RunFrames(30);
  EXPECT_FLOAT_EQ(group.a, 0);
  EXPECT_EQ(image.c, Color(0.9f, 0.4f, 0.6f, 0.5f));
}

TEST_F(TweenTest, ShakeSegmentsAlternateAndReturnToTheStart) {
  struct Case {
    float duration;
    int vibrato;
    int segments;
  };
  // Segments are duration times vibrato, with a minimum of two: one to go out and one to come
  // back. So 0.7 s at 10 gives 7, while 0.1 s at 10 and any time at 0 give 2.
  const Case cases[] = {{1, 10, 10}, {0.5f, 10, 5}, {0.7f, 10, 7}, {2, 3, 6}, {0.1f, 10, 2}, {0.5f, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.duration << " s at vibrato " << c.vibrato);
    Clean();
    // One frame per segment: each frame lands on a segment's end.
    clock.SetStep(static_cast<double>(c.duration) / c.segments);
    FakeRect rect;
    const Vector2 start = rect.p;
    // Randomness, snapping and fading are all off, which leaves a pure back and forth at a
    // strength of 8.
    TweenHandle h = tween::DOShakeAnchorPos(&rect, c.duration, 8.0f, c.vibrato, 0, false, false);
    loop.RunFrame();
    const Vector2 first = rect.p - start;
    EXPECT_NEAR(first.magnitude(), 8, 1e-3f);
    // Covers the points between the first and the last. With two segments there are none, and the
    // loop is skipped.
    for (int i = 2; i < c.segments; ++i) {
      loop.RunFrame();
      // With no randomness the points flip sides at full strength.
      const Vector2 expected = start + (i % 2 == 1 ? first : -first);
      EXPECT_NEAR((rect.p - expected).magnitude(), 0, 1e-3f) << "segment " << i;
    }
    EXPECT_TRUE(h.IsActive());
    loop.RunFrame();
    EXPECT_EQ(rect.p, start);
    EXPECT_FALSE(h.IsActive());
  }
}

TEST_F(TweenTest, ShakeTurnsByHalfATurnPlusRandomnessAndFadesOut) {
  // A fixed seed makes the random directions the same on each run.
  Random::InitState(7);
  clock.SetStep(0.1);  // one segment per frame at 1 s and vibrato 10
  FakeRect rect;
  const Vector2 start = rect.p;
  tween::DOShakeAnchorPos(&rect, 1, Vector2(10, 10), 10, 40);
  Vector2 previous;
  // Larger than any reach here, so the first comparison passes.
  float previousReach = 1e9f;
  for (int i = 0; i < 9; ++i) {
    loop.RunFrame();
    const Vector2 offset = rect.p - start;
    EXPECT_LT(offset.magnitude(), previousReach);  // strength falls segment by segment
    if (i > 0) {
      // The direction turns by 180° give or take up to 40°, so two neighbouring offsets are at
      // least 140° apart; the 0.01 allows for rounding.
      EXPECT_GE(Vector2::Angle(previous, offset), 180 - 40 - 0.01f) << "segment " << i;
    }
    previous = offset;
    previousReach = offset.magnitude();
  }
  // Ten segments leave nine points off the start, and the last of them is down to a ninth of 10,
  // about 1.11.
  EXPECT_NEAR(previousReach, 10.0f / 9, 1e-3f);  // the last point before the return
  loop.RunFrame();
  EXPECT_EQ(rect.p, start);
}

TEST_F(TweenTest, ShakeSnapsToWholeUnits) {
  FakeRect rect;
  // The strength of 7.3 is not a whole number, so offsets that were not rounded would show up in
  // the checks.
  tween::DOShakeAnchorPos(&rect, 0.5f, 7.3f, 10, 90, true);
  for (int i = 0; i < 30; ++i) {
    loop.RunFrame();
    EXPECT_EQ(rect.p.x, std::round(rect.p.x));
    EXPECT_EQ(rect.p.y, std::round(rect.p.y));
  }
  EXPECT_EQ(rect.p, Vector2(30, -20));
}

TEST_F(TweenTest, ReducedMotionStillsShakesTakesOvershootOutAndHalvesSlides) {
  Tweens::SetReducedMotion(true);
  FakeRect rect;
  const Vector2 start = rect.p;
  bool shaken = false;
  tween::DOShakeAnchorPos(&rect, 0.5f, 30.0f).OnComplete([&] { shaken = true; });
  float most = 0;
  for (int f = 0; f < 40; ++f) {
    loop.RunFrame();
    most = std::max(most, (rect.p - start).magnitude());
  }
  EXPECT_EQ(most, 0.0f) << "a shake stays still";
  EXPECT_TRUE(shaken) << "and still ends with its callback";

  // Back and elastic eases become plain ones of their direction; others stay.
  float value = 0, highest = 0;
  Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f).SetEase(Ease::OutBack);
  for (int f = 0; f < 40; ++f) {
    loop.RunFrame();
    highest = std::max(highest, value);
  }
  EXPECT_LE(highest, 1.0f);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(Easing::WithoutOvershoot(Ease::InOutElastic), Ease::InOutCubic);
  EXPECT_EQ(Easing::WithoutOvershoot(Ease::OutBounce), Ease::OutBounce);

  // A slide of 1 s arrives in half a second.
  TweenHandle slide = tween::DOAnchorPosX(&rect, 100, 1.0f);
  EXPECT_FLOAT_EQ(slide.Duration(), 0.5f);

  // Off again, the same calls move as they did.
  Tweens::SetReducedMotion(false);
  value = 0;
  highest = 0;
  Tween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f).SetEase(Ease::OutBack);
  for (int f = 0; f < 40; ++f) {
    loop.RunFrame();
    highest = std::max(highest, value);
  }
  EXPECT_GT(highest, 1.05f);
  EXPECT_FLOAT_EQ(tween::DOAnchorPosX(&rect, 0, 1.0f).Duration(), 1.0f);
}

#include "MotionScene.h"

#include "game/Obstacles/BodyRotator.h"
#include "game/Obstacles/Bridge.h"
#include "game/Obstacles/PendulumRotator.h"
#include "game/Obstacles/Rotator.h"

#include "engine/physics/BoxCollider.h"
#include "engine/tween/Ease.h"

using namespace roll;

namespace {

// After frame k a motion has run (k − lag) frames. Transform tweens are made in the routine
// pass of frame 2 and take their first step in that frame's tween pass; body tweens take
// theirs in the next physics step. The pendulum's sequence is built after two frame ends and
// a physics step, in frame 3, and steps first in frame 4.
constexpr int kTransformLag = 1;
constexpr int kBodyLag = 2;
constexpr int kPendulumLag = 3;
constexpr float kFrame = 0.02f;

class RotatorTest : public MotionScene {
protected:
  Rigidbody* MakeKinematicArm(const char* name = "Arm") {
    auto* go = GameObject::Create(name);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    go->AddComponent<BoxCollider>()->SetSize({4, 0.5f, 0.5f});
    return body;
  }

  /// Samples from frame 1 on: sample i is (i + 1 − lag) frames into the motion.
  static void ExpectFollowsFrom(const Timetable& table, const std::vector<float>& samples, int lag, float tolerance) {
    std::vector<float> moving(samples.begin() + (lag - 1), samples.end());
    ExpectFollows(table, moving, 0, kFrame, tolerance);
  }

  /// The sample taken `t` seconds into a motion of the given lag.
  static float SampleAt(const std::vector<float>& samples, float t, int lag) {
    return samples[static_cast<std::size_t>(std::lround(t / kFrame)) + lag - 1];
  }
};

}  // namespace

TEST_F(RotatorTest, RotatorAndBodyRotatorTurnTheirVectorInItsLengthOverTheSpeed) {
  // (0, 90, 0) at 45°/s: one eased turn of 90° every 2 s, each loop adding to the last.
  for (bool body : {false, true}) {
    SCOPED_TRACE(body ? "BodyRotator" : "Rotator");
    Clean();
    Rigidbody* arm = MakeKinematicArm();
    BaseRotator* rotator;
    if (body) {
      auto* r = arm->gameObject()->AddComponent<BodyRotator>();
      r->objectBody = arm;
      rotator = r;
    } else {
      auto* r = arm->gameObject()->AddComponent<Rotator>();
      r->objectToRotateTransform = arm->transform();
      rotator = r;
    }
    rotator->rotateVector = {0, 90, 0};
    rotator->rotateSpeed = 45;
    rotator->loopType = LoopType::Incremental;

    float unwrapped = 0, last = 0;
    auto samples = Record(330, [&] {
      const float yaw = arm->transform()->eulerAngles().y;
      unwrapped += Signed(yaw - last);
      last = yaw;
      return unwrapped;
    });
    const int lag = body ? kBodyLag : kTransformLag;
    for (int i = 0; i < lag; ++i) EXPECT_NEAR(samples[i], 0, 1e-4f);
    for (std::size_t i = lag; i < samples.size(); ++i) {
      const float t = static_cast<float>(i + 1 - lag) * kFrame;
      const float loops = std::floor(t / 2 + 1e-5f);
      const float expected = 90 * (loops + Easing::Evaluate(Ease::OutQuad, t / 2 - loops));
      ASSERT_NEAR(samples[i], expected, 0.02f) << "at " << t << " s";
    }
  }
}

TEST_F(RotatorTest, PendulumStartsAtItsConfiguredPhaseAndSwingsWithTheLimitedOne) {
  struct Case {
    float startPosition;
    float limited;
  };
  // The swing is 60° each way at 60°/s. The instant first turn goes to the configured start;
  // the swing works with the start limited to [0, 60] (a negative one gives its absolute
  // value), so a start outside the swing shifts the swing by the difference.
  const Case cases[] = {{20, 20}, {0, 0}, {80, 60}, {-20, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startPosition);
    Clean();
    Rigidbody* arm = MakeKinematicArm();
    auto* pendulum = arm->gameObject()->AddComponent<PendulumRotator>();
    pendulum->objectBody = arm;
    pendulum->rotateVector = {0, 0, 60};
    pendulum->rotateSpeed = 60;
    pendulum->startPosition = c.startPosition;
    pendulum->rotateEases.assign(4, Ease::Linear);

    auto samples = Record(460, [&] { return Signed(arm->transform()->eulerAngles().z); });
    EXPECT_EQ(pendulum->startPosition, c.limited);
    const float s = c.limited;
    const float shift = c.startPosition - s;
    // The instant turn to the start is in place from the first frame.
    EXPECT_NEAR(samples[0], c.startPosition, 1e-3f);
    const Timetable swing{c.startPosition,
                          {{(60 - s) / 60, 60 + shift}, {1, shift}, {1, -60 + shift}, {1, shift}, {s / 60, s + shift}}};
    ExpectFollowsFrom(swing, samples, kPendulumLag, 1e-3f);
    EXPECT_NEAR(*std::max_element(samples.begin(), samples.end()), std::max(60 + shift, c.startPosition), 0.6f);
    EXPECT_NEAR(*std::min_element(samples.begin(), samples.end()), -60 + shift, 0.6f);
  }
}

TEST_F(RotatorTest, PendulumStepsUseTheirOwnCurvesAndTheFourthTwice) {
  Rigidbody* arm = MakeKinematicArm();
  auto* pendulum = arm->gameObject()->AddComponent<PendulumRotator>();
  pendulum->objectBody = arm;
  pendulum->rotateVector = {0, 0, 60};
  pendulum->rotateSpeed = 60;
  pendulum->startPosition = 30;
  pendulum->rotateEases = {Ease::Linear, Ease::Linear, Ease::Linear, Ease::InQuad};
  auto samples = Record(250, [&] { return Signed(arm->transform()->eulerAngles().z); });
  // Step 4 (−60 → 0, 1 s) and step 5 (0 → 30, 0.5 s) start 2.5 s and 3.5 s in; an in-quad
  // curve covers a quarter of the way at half time and 16 % at 40 %.
  EXPECT_NEAR(SampleAt(samples, 1.5f, kPendulumLag), 0, 1e-3f);
  EXPECT_NEAR(SampleAt(samples, 2.5f + 0.5f, kPendulumLag), -60 + 60 * 0.25f, 1e-3f);
  EXPECT_NEAR(SampleAt(samples, 3.5f + 0.2f, kPendulumLag), 30 * 0.16f, 1e-3f);
}

TEST_F(RotatorTest, BridgeTurnsOpenHoldsTurnsBackAndHolds) {
  struct Case {
    float open, close;
  };
  // With both holds at 0 the bridge turns up and straight back down without a pause.
  const Case cases[] = {{0.5f, 0.25f}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.open << " / " << c.close);
    Clean();
    auto* part = GameObject::Create("Deck");
    auto* bridge = GameObject::Create("Bridge")->AddComponent<Bridge>();
    bridge->objectToRotateTransform = part->transform();
    bridge->rotateVector = {30, 0, 0};
    bridge->rotateSpeed = 30;
    bridge->rotateEase = Ease::Linear;
    bridge->openWaitTime = c.open;
    bridge->closeWaitTime = c.close;
    auto samples = Record(400, [&] { return Signed(part->transform()->eulerAngles().x); });
    ExpectFollowsFrom(Timetable{0, {{1, 30}, {c.open, 30}, {1, 0}, {c.close, 0}}}, samples, kTransformLag, 1e-3f);
  }
}

TEST_F(RotatorTest, BridgeCarriesARacerFromEntryToExit) {
  auto* part = GameObject::Create("Deck");
  auto* bridge = GameObject::Create("Bridge")->AddComponent<Bridge>();
  bridge->objectToRotateTransform = part->transform();
  bridge->rotateVector = {30, 0, 0};
  bridge->rotateSpeed = 30;
  bridge->openWaitTime = 2;
  Rigidbody* racer = MakeBall({0, 1, 3}, kPlayerLayer, "Racer");
  // A collider below the racer's body counts as the racer; one with no body above is ignored.
  auto* shell = GameObject::Create("Shell", racer->transform());
  auto* shellCollider = shell->AddComponent<SphereCollider>();
  auto* post = GameObject::Create("Post");
  post->transform()->SetPosition({5, 0, 0});
  auto* postCollider = post->AddComponent<BoxCollider>();
  loop.RunFrames(5);

  bridge->OnEnterBridge(shellCollider);
  bridge->OnEnterBridge(postCollider);
  EXPECT_EQ(racer->transform()->parent(), part->transform());
  EXPECT_EQ(post->transform()->parent(), nullptr);
  EXPECT_EQ(racer->transform()->position(), Vector3(0, 1, 3));
  // The deck has already turned a little; from now on the racer turns with it.
  const Vector3 onDeck = part->transform()->InverseTransformPoint({0, 1, 3});

  loop.RunFrames(60);  // the bridge is open now and holds
  EXPECT_NEAR(Signed(part->transform()->eulerAngles().x), 30, 1e-3f);
  const Vector3 carried = part->transform()->TransformPoint(onDeck);
  EXPECT_LT(Vector3::Distance(racer->transform()->position(), carried), 1e-3f);
  EXPECT_LT(Vector3::Distance(racer->position(), carried), 1e-3f);

  bridge->OnExitBridge(racer->GetComponent<Collider>());
  EXPECT_EQ(racer->transform()->parent(), nullptr);
  EXPECT_LT(Vector3::Distance(racer->transform()->position(), carried), 1e-3f);
  loop.RunFrames(150);  // the bridge has turned back; the racer stayed where it got off
  EXPECT_NEAR(Signed(part->transform()->eulerAngles().x), 0, 1e-3f);
  EXPECT_LT(Vector3::Distance(racer->transform()->position(), carried), 1e-3f);
}

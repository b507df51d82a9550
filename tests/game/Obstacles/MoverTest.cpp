#include "MotionScene.h"

#include "game/Obstacles/GateWarning.h"
#include "game/Obstacles/Mover.h"

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

using namespace roll;

namespace {

// The gate's sequence is built in frame 3, after two frame ends and a physics step, and takes
// its first step in that frame's tween pass: after frame k it has run (k − 2) frames.
constexpr int kLag = 2;
constexpr float kFrame = 0.02f;

class MoverTest : public MotionScene {
protected:
  /// A gate at local (1, 2, 3) under a tilted parent, so that only local moves keep it on its
  /// local axes.
  Mover* MakeGate(Vector3 moveVector, float moveSpeed, float startPosition) {
    auto* frame = GameObject::Create("Frame");
    frame->transform()->SetPosition({10, 0, 0});
    frame->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
    auto* gate = GameObject::Create("Gate", frame->transform());
    gate->transform()->SetLocalPosition(kClosed);
    auto* mover = gate->AddComponent<Mover>();
    mover->objectTransform = gate->transform();
    mover->moveVector = moveVector;
    mover->moveSpeed = moveSpeed;
    mover->startPosition = startPosition;
    return mover;
  }

  static constexpr Vector3 kClosed{1, 2, 3};
};

}  // namespace

TEST_F(MoverTest, GateKeepsItsTimetableFromTheLimitedStartPosition) {
  struct Case {
    float y, startPosition, limited;
  };
  // (0, −3, 0) at 1.5 from −1: starts 1 down, sinks 2 more in 1.33 s, holds 1 s, rises 3 in
  // 2 s, holds 1 s, sinks 1 in 0.67 s. Starts beyond the travel land on its ends, and with an
  // upward travel every start lands on one of the two ends.
  const Case cases[] = {{-3, -1, -1}, {-3, -5, -3}, {-3, 2, 0}, {3, 1, 3}, {3, 5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "y " << c.y << ", start " << c.startPosition);
    Clean();
    Mover* gate = MakeGate({0, c.y, 0}, 1.5f, c.startPosition);
    Transform* t = gate->objectTransform.get();
    auto samples = Record(340, [&] { return t->localPosition().y - kClosed.y; });
    EXPECT_EQ(gate->startPosition, c.limited);
    const float s = c.limited, y = c.y;
    EXPECT_NEAR(samples[0], s, 1e-5f);  // the instant move to the start shows from the first frame
    const Timetable table{
        s, {{std::fabs(y - s) / 1.5f, y}, {1, y}, {std::fabs(y) / 1.5f, 0}, {1, 0}, {std::fabs(s) / 1.5f, s}}};
    std::vector<float> moving(samples.begin() + (kLag - 1), samples.end());
    ExpectFollows(table, moving, 0, kFrame, 1e-4f);
    EXPECT_EQ(t->localPosition().x, kClosed.x);
    EXPECT_EQ(t->localPosition().z, kClosed.z);
  }
}

TEST_F(MoverTest, FlatTravelMakesEveryMoveInstantAndOnlyTheHoldsTakeTime) {
  Mover* gate = MakeGate({2, 0, 0}, 1.5f, 0);
  gate->closeGateWaitTime = 0.5f;
  Transform* t = gate->objectTransform.get();
  auto samples = Record(300, [&] { return t->localPosition().x - kClosed.x; });
  std::vector<float> moving(samples.begin() + kLag, samples.end());
  // Jumps between closed and open, never in between: a second open, half a second closed.
  ASSERT_TRUE(std::all_of(moving.begin(), moving.end(), [](float x) { return x == 0 || std::fabs(x - 2) < 1e-5f; }));
  std::vector<std::pair<bool, int>> runs;
  for (float x : moving) {
    if (runs.empty() || runs.back().first != (x > 1))
      runs.push_back({x > 1, 1});
    else
      ++runs.back().second;
  }
  ASSERT_GE(runs.size(), 6u);
  for (std::size_t i = 1; i + 1 < runs.size(); ++i)
    EXPECT_NEAR(runs[i].second, runs[i].first ? 50 : 25, 1) << "run " << i;
  EXPECT_EQ(t->localPosition().y, kClosed.y);
}

TEST_F(MoverTest, TheLampIsGreenWhileOpenBlinksBeforeAndWhileTheGateShutsAndIsRedWhileShut) {
  // Sinks 3 units in 1 s, holds open 2 s, rises in 1 s, holds shut 1 s, and again.
  Mover* gate = MakeGate({0, -3, 0}, 3, 0);
  gate->openGateWaitTime = 2;
  gate->closeGateWaitTime = 1;
  auto* lampObject = GameObject::Create("Lamp");
  lampObject->AddComponent<MeshFilter>();
  auto* lamp = lampObject->AddComponent<MeshRenderer>();
  auto* warning = gate->gameObject()->AddComponent<GateWarning>();
  warning->mover = gate;
  warning->lamp = lamp;
  warning->warnTime = 0.9f;

  using State = GateWarning::State;
  struct Sample {
    float at;
    State state;
  };
  const Sample samples[] = {{0.5f, State::Shut},    {1.5f, State::Open},    {2.0f, State::Open},
                            {2.3f, State::Warning}, {2.9f, State::Warning}, {3.5f, State::Warning},
                            {4.5f, State::Shut},    {5.5f, State::Shut},    {6.5f, State::Open}};
  float t = 0;
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.at);
    while (t < s.at) {
      loop.RunFrame();
      t += kFrame;
    }
    EXPECT_EQ(warning->state(), s.state);
    if (s.state == State::Open) {
      EXPECT_EQ(lamp->material()->color(), warning->openColor);
    } else if (s.state == State::Shut) {
      EXPECT_EQ(lamp->material()->color(), warning->shutColor);
    }
  }
}

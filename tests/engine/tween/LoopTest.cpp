/*
 * Checks how a repeated tween maps elapsed time to a value for the restart, yoyo and incremental
 * loop types, and for endless loops. The tests step the fixture's loop by whole frames of 1/60 s,
 * so frame counts translate directly into seconds. Step callbacks are counted to show that each
 * loop end is reported.
 */
#include "TweenFixture.h"

using namespace roll;

TEST_F(TweenTest, LoopTypes) {
  struct Case {
    LoopType type;
    int loops;
    float at1_25s;  // a quarter into the second loop
    float atEnd;
  };
  // Each loop runs 0 to 10 in 1 s. At 1.25 s restart is at 2.5, yoyo at 10 - 2.5 = 7.5, and
  // incremental, whose second loop starts from 10, at 12.5.
  const Case cases[] = {
      {LoopType::Restart, 3, 2.5f, 10},
      {LoopType::Yoyo, 3, 7.5f, 10},  // the second loop runs back
      {LoopType::Yoyo, 2, 7.5f, 0},   // an even count ends where it began
      {LoopType::Incremental, 3, 12.5f, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << ", loops " << c.loops);
    // The fixture cleans up once per test, so each row needs its own reset.
    Clean();
    float x = 0;
    int steps = 0;
    TweenHandle h = Linear(x, 10, 1).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
    // 75 frames are 1.25 s; the second run below makes up the rest of 60 frames per loop.
    loop.RunFrames(75);
    EXPECT_NEAR(x, c.at1_25s, 1e-3f);
    EXPECT_EQ(h.CompletedLoops(), 1);
    loop.RunFrames(60 * c.loops - 75);
    EXPECT_NEAR(x, c.atEnd, 1e-4f);
    EXPECT_EQ(steps, c.loops);
    EXPECT_FALSE(h.IsActive());
  }
}

TEST_F(TweenTest, YoyoPlaysTheEaseBackwardOnTheReturn) {
  float x = 0;
  Tween::To([&] { return x; }, [&](float v) { x = v; }, 10, 1).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
  loop.RunFrames(15);
  const float out = x;
  // In-quad at a quarter of the way: 0.25² = 0.0625.
  EXPECT_NEAR(out, 10 * 0.0625f, 1e-4f);
  loop.RunFrames(90);  // at 1.75 s the way back mirrors 0.25 s
  EXPECT_NEAR(x, out, 1e-3f);
}

TEST_F(TweenTest, EndlessLoopsKeepGoing) {
  float x = 0;
  int steps = 0;
  TweenHandle h = Linear(x, 1, 0.5f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
  EXPECT_TRUE(std::isinf(h.Duration()));
  loop.RunFrames(600);
  EXPECT_TRUE(h.IsPlaying());
  // 600 frames are 10 s, or 20 loops of 0.5 s. The count is even, so the yoyo is back at 0.
  EXPECT_EQ(steps, 20);
  EXPECT_NEAR(x, 0, 1e-3f);
  h.Complete();  // no effect on endless loops
  EXPECT_TRUE(h.IsPlaying());
  h.Kill(true);
  EXPECT_FALSE(h.IsActive());
}

/*
 * Checks sequences, which place tweens, holds and callbacks on one timeline and play them as a
 * unit. A test builds the timeline first, then steps the loop and compares values with the ones
 * worked out from the placement. Building has to be finished before the first frame, because
 * additions to a started sequence are refused. Once added, a tween is driven by its sequence and
 * ends with it, and a sequence can itself be nested in another. Looping, delay and easing then act
 * on the timeline as a whole.
 */
#include "TweenFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformShortcuts.h"

#include <algorithm>

using namespace roll;

namespace {

// Expected value of a linear 0 to 1 tween placed at start: 0 before it, 1 after it. For example,
// Ramp(1.25, 1, 0.5) is 0.25 / 0.5 = 0.5.
float Ramp(float t, float start, float length) { return std::clamp((t - start) / length, 0.0f, 1.0f); }

}  // namespace

// Frames of 0.25 s, so every placement below falls on a frame.
class SequenceTest : public TweenTest {
protected:
  // The base class has already built the clock and the loop that reads it, so changing the step
  // here reaches the first frame. A quarter second is exact in binary, so the frame times add up
  // without rounding error.
  SequenceTest() { clock.SetStep(0.25); }
};

TEST_F(SequenceTest, PlacementOfAppendJoinInsertAndIntervals) {
  float a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
  std::vector<float> calls;
  Sequence s = Sequence::Create();
  s.Append(Linear(a, 1, 1))               // [0, 1]
      .Append(Linear(b, 1, 1))            // [1, 2]
      .Join(Linear(c, 1, 0.5f))           // [1, 1.5]: with the item added last
      .Insert(0.25f, Linear(d, 1, 0.5f))  // [0.25, 0.75]
      .AppendInterval(0.5f)               // hold [2, 2.5]
      .Join(Linear(e, 1, 0.5f))           // [2, 2.5]: with the interval
      .Append(Linear(f, 1, 0.5f))         // [2.5, 3]
      .InsertCallback(0.5f, [&] { calls.push_back(Time::time()); })
      .AppendCallback([&] { calls.push_back(Time::time()); });
  // 1 + 1 + 0.5 + 0.5: joined and inserted items overlap the appended ones and add no length here.
  EXPECT_FLOAT_EQ(s.Duration(), 3);
  for (int frame = 1; frame <= 12; ++frame) {
    loop.RunFrame();
    const float t = 0.25f * static_cast<float>(frame);
    SCOPED_TRACE(t);
    EXPECT_FLOAT_EQ(a, Ramp(t, 0, 1));
    EXPECT_FLOAT_EQ(b, Ramp(t, 1, 1));
    EXPECT_FLOAT_EQ(c, Ramp(t, 1, 0.5f));
    EXPECT_FLOAT_EQ(d, Ramp(t, 0.25f, 0.5f));
    EXPECT_FLOAT_EQ(e, Ramp(t, 2, 0.5f));
    EXPECT_FLOAT_EQ(f, Ramp(t, 2.5f, 0.5f));
  }
  // The appended callback sits at the very end, at 3 s, and still runs although the sequence
  // finishes in that frame.
  EXPECT_EQ(calls, (std::vector<float>{0.5f, 3.0f}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, PrependIntervalMovesEverythingLater) {
  float a = 0, b = 0;
  Sequence s = Sequence::Create();
  s.Append(Linear(a, 1, 1)).PrependInterval(0.5f).Join(Linear(b, 1, 0.5f));  // a: [0.5, 1.5], b: [0, 0.5]
  // The 1 s tween pushed back by the 0.5 s hold; the joined tween fits inside the hold.
  EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
  loop.RunFrames(2);
  EXPECT_FLOAT_EQ(a, 0);
  EXPECT_FLOAT_EQ(b, 1);
  loop.RunFrames(2);
  EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, RestartAndYoyoLoops) {
  struct Case {
    LoopType type;
    float at2_5s;
    float atEnd;
  };
  // At 2.5 s the second loop is 0.5 s old. Restart is halfway through the first tween, at 2.5.
  // Yoyo has come back from 2 s to 1.5 s on the timeline, halfway through the second tween, at
  // 7.5.
  for (const Case& c : {Case{LoopType::Restart, 2.5f, 10}, Case{LoopType::Yoyo, 7.5f, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Clean();
    float x = 0;
    int steps = 0, calls = 0;
    Sequence s = Sequence::Create();
    // The second tween reads its start (5) when the sequence reaches it.
    s.Append(Linear(x, 5, 1))
        .Append(Linear(x, 10, 1))
        .InsertCallback(0.5f, [&] { ++calls; })
        .SetLoops(2, c.type)
        .OnStepComplete([&] { ++steps; });
    // The checks fall at 1 s, 2.5 s and 4 s, which is the end of the second 2 s loop.
    loop.RunFrames(4);
    EXPECT_FLOAT_EQ(x, 5);
    loop.RunFrames(6);
    EXPECT_FLOAT_EQ(x, c.at2_5s);
    loop.RunFrames(6);
    EXPECT_FLOAT_EQ(x, c.atEnd);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(calls, 2);  // once per loop, whichever way the loop runs
    EXPECT_FALSE(s.IsActive());
  }
}

TEST_F(SequenceTest, DelayActsOnceBeforeTheFirstLoop) {
  float x = 0;
  Sequence s = Sequence::Create();
  s.Append(Linear(x, 10, 1)).SetDelay(1).SetLoops(2);
  // One second of delay and two loops of 1 s end at 3 s, or 12 frames. A delay repeated for the
  // second loop would leave x at 10 instead of 5 at 2.5 s.
  loop.RunFrames(4);
  EXPECT_FLOAT_EQ(x, 0);
  EXPECT_TRUE(s.IsPlaying());
  loop.RunFrames(2);
  EXPECT_FLOAT_EQ(x, 5);
  loop.RunFrames(4);
  EXPECT_FLOAT_EQ(x, 5);  // second loop, no second delay
  loop.RunFrames(2);
  EXPECT_FLOAT_EQ(x, 10);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, SequenceEasesLinearlyUnlessTold) {
  float x = 0, y = 0;
  Sequence::Create().Append(Linear(x, 10, 1));
  Sequence::Create().Append(Linear(y, 10, 1)).SetEase(Ease::InQuad);
  loop.RunFrames(2);
  EXPECT_FLOAT_EQ(x, 5);
  // The ease bends the sequence's time, not the tween's value: at 0.5 s in-quad gives 0.25, so the
  // linear tween inside stands at 0.25 s and y at 2.5.
  EXPECT_FLOAT_EQ(y, 2.5f);
}

TEST_F(SequenceTest, NestedSequenceRewindsWithItsParent) {
  float x = 0;
  Sequence inner = Sequence::Create();
  inner.Append(Linear(x, 5, 1)).Append(Linear(x, 10, 1));
  Sequence outer = Sequence::Create();
  outer.AppendInterval(1).Append(inner).SetLoops(2);
  // Two loops of a 1 s hold plus the 2 s inner sequence.
  EXPECT_FLOAT_EQ(outer.Duration(), 6);
  EXPECT_TRUE(inner.IsActive());
  loop.RunFrames(10);  // 2.5 s: inner at 1.5
  EXPECT_FLOAT_EQ(x, 7.5f);
  loop.RunFrames(4);  // 3.5 s: second loop, inside the hold, everything back at its start
  EXPECT_FLOAT_EQ(x, 0);
  loop.RunFrames(4);  // 4.5 s
  // 1.5 s into the second loop, so 0.5 s into the inner sequence: half of 0 to 5.
  EXPECT_FLOAT_EQ(x, 2.5f);
  loop.RunFrames(6);
  EXPECT_FLOAT_EQ(x, 10);
  EXPECT_FALSE(outer.IsActive());
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, OnlyCallbacksCompleteAtTheNextUpdate) {
  std::vector<std::string> journal;
  Sequence s = Sequence::Create();
  // Both callbacks sit at time 0 on a timeline without length. They run in the order they were
  // added, followed by the completion, all within one frame.
  s.AppendCallback([&] { journal.push_back("a"); }).InsertCallback(0, [&] { journal.push_back("b"); }).OnComplete([&] {
    journal.push_back("done");
  });
  loop.RunFrame();
  EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "done"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, NestedTweensBelongToTheSequence) {
  log::Capture capture;
  float x = 0, y = 0;
  TweenHandle first = Linear(x, 1, 1);
  Sequence s = Sequence::Create();
  s.Append(first).Append(first);  // a tween goes into one sequence once
  EXPECT_FLOAT_EQ(s.Duration(), 1);
  // The nested tween is not counted on its own, so the sequence is the one active entry.
  EXPECT_EQ(Tweens::activeCount(), 1);
  first.Kill();  // refused: it ends with its sequence
  EXPECT_TRUE(first.IsActive());
  loop.RunFrame();
  s.Append(Linear(y, 1, 1));  // refused: the sequence has started
  EXPECT_FLOAT_EQ(s.Duration(), 1);
  EXPECT_TRUE(capture.Contains(log::Level::Warn, "tween", "ignored"));
  // Together with the frame above this makes 1 s, the sequence's length, since the late tween was
  // turned away.
  loop.RunFrames(3);
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_FALSE(first.IsActive());
}

TEST_F(SequenceTest, DestroyedTargetInsideASequenceDropsOnlyThatTween) {
  GameObject* go = GameObject::Create();
  float x = 0;
  int nestedDone = 0, done = 0;
  TweenHandle move = tween::DOMoveX(go->transform(), 5, 1).OnComplete([&] { ++nestedDone; });
  Sequence s = Sequence::Create();
  s.Append(move).Join(Linear(x, 10, 2)).OnComplete([&] { ++done; });
  loop.RunFrames(2);
  Object::Destroy(go);
  // Ten frames in total are 2.5 s, past the 2 s of the joined tween. That one must run to its end
  // and complete the sequence, while the tween whose target is gone never reports completion.
  loop.RunFrames(8);
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(nestedDone, 0);
  EXPECT_FLOAT_EQ(x, 10);
  EXPECT_EQ(done, 1);
}

TEST_F(SequenceTest, KilledByItsOwnNestedCallback) {
  float x = 0, y = 0;
  Sequence s = Sequence::Create();
  // The kill arrives while the sequence is still working through its own items. It must stop
  // there: six frames are 1.5 s, enough for y to have reached 1 otherwise.
  s.Append(Linear(x, 1, 0.5f).OnComplete([&] { s.Kill(); })).Append(Linear(y, 1, 1));
  loop.RunFrames(6);
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_FLOAT_EQ(y, 0);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(Tweens::activeCount(), 0);
}

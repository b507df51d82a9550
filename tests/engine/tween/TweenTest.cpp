/*
 * Checks the life of a single tween, from creation through delay, start, updates and loop ends to
 * completion or kill. Creating a tween only registers it; values change when the player loop runs
 * a tween pass, or at once through calls such as From, Goto, Complete and Kill(true). Most tests
 * advance the fixture's loop by frames of 1/60 s and compare the tweened variable with a value
 * worked out from the elapsed time. Handles stay usable after their tween has ended and then do
 * nothing. The remaining tests cover linked targets that get destroyed, the update clocks and
 * changes made from inside callbacks.
 */
#include "TweenFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformShortcuts.h"

using namespace roll;

TEST_F(TweenTest, DefaultsOutQuadPlayAtOnceAndKillOnCompletion) {
  float x = 0;
  // No ease is set, so the default applies: out-quad at 0.5 is 1 - 0.5² = 0.75.
  TweenHandle h = Tween::To([&] { return x; }, [&](float v) { x = v; }, 10, 1);
  EXPECT_TRUE(h.IsPlaying());
  EXPECT_EQ(Tweens::activeCount(), 1);
  EXPECT_EQ(x, 0);  // nothing happens before the first tween update

  loop.RunFrames(30);
  EXPECT_NEAR(x, 10 * 0.75f, 1e-4f);  // out-quad at half time
  loop.RunFrames(30);
  EXPECT_FLOAT_EQ(x, 10);
  EXPECT_FALSE(h.IsActive());
  EXPECT_FALSE(h.IsPlaying());
  EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, StartValueIsReadAtTheFirstUpdateAfterTheDelay) {
  float x = 0;
  int starts = 0;
  TweenHandle h = Linear(x, 10, 1).SetDelay(0.5f).OnStart([&] { ++starts; });
  loop.RunFrames(15);
  EXPECT_TRUE(h.IsPlaying());  // waiting out the delay counts as playing
  EXPECT_EQ(starts, 0);
  x = 4;  // changed during the delay: the tween must start from here
  loop.RunFrames(15);
  EXPECT_EQ(starts, 1);
  EXPECT_NEAR(x, 4, 1e-4f);
  // Half of the 1 s that follows the delay has passed: 4 + (10 - 4) / 2 = 7.
  loop.RunFrames(30);
  EXPECT_NEAR(x, 7, 1e-4f);
  loop.RunFrames(30);
  EXPECT_FLOAT_EQ(x, 10);
  EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, ZeroDurationCompletesWithItsCallbacksAtTheNextUpdate) {
  float x = 0;
  int starts = 0, steps = 0, completes = 0;
  TweenHandle h =
      Linear(x, 5, 0).SetLoops(3).OnStart([&] { ++starts; }).OnStepComplete([&] { ++steps; }).OnComplete([&] {
        ++completes;
      });
  // Even a tween without length waits for the next pass, so callbacks can still be attached after
  // it is made.
  EXPECT_EQ(completes, 0);
  loop.RunFrame();
  EXPECT_EQ(x, 5);
  EXPECT_EQ(starts, 1);
  // All three loops end in the same pass, and each end is reported.
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, CallbacksRunStartValueUpdateLoopEndsComplete) {
  std::vector<std::string> journal;
  float x = 0;
  // Builds a tween that writes one word to the journal per setter call and callback, so the
  // journal shows their exact order.
  auto make = [&](float duration, int loops) {
    return Tween::To([&] { return x; }, [&](float v) { x = v, journal.push_back("set"); }, 1, duration)
        .SetLoops(loops)
        .OnStart([&] { journal.push_back("start"); })
        .OnUpdate([&] { journal.push_back("update"); })
        .OnStepComplete([&] { journal.push_back("step"); })
        .OnComplete([&] { journal.push_back("complete"); });
  };
  // Two loops that both end inside the first frame: one value, then each loop's end.
  make(0.005f, 2);
  loop.RunFrame();
  EXPECT_EQ(journal, (std::vector<std::string>{"start", "set", "update", "step", "step", "complete"}));

  journal.clear();
  // Lasts exactly two frames. "start" must not repeat in the second, and the loop's end comes
  // after that frame's update.
  make(2.0f / 60, 1);
  loop.RunFrames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"start", "set", "update", "set", "update", "step", "complete"}));
}

TEST_F(TweenTest, KillStopsWhereItIsAndKillCompleteJumpsToTheEnd) {
  float a = 0, b = 0;
  int aDone = 0, bDone = 0;
  TweenHandle ta = Linear(a, 10, 1).OnComplete([&] { ++aDone; });
  TweenHandle tb = Linear(b, 10, 1).OnComplete([&] { ++bDone; });
  loop.RunFrames(30);
  // A plain kill leaves the value where it is and runs no completion callback; with true the value
  // jumps to its end and the callback runs.
  ta.Kill();
  tb.Kill(true);
  const float held = a;
  EXPECT_NEAR(held, 5, 1e-4f);
  EXPECT_EQ(b, 10);
  EXPECT_EQ(aDone, 0);
  EXPECT_EQ(bDone, 1);
  // Long enough for both tweens to have finished, so a tween that was still running would show.
  loop.RunFrames(60);
  EXPECT_EQ(a, held);
  EXPECT_EQ(aDone, 0);
  EXPECT_EQ(bDone, 1);
  EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
  float x = 0;
  TweenHandle h = Linear(x, 10, 1);
  loop.RunFrames(15);
  h.Pause();
  const float held = x;
  loop.RunFrames(30);
  EXPECT_EQ(x, held);
  EXPECT_FALSE(h.IsPlaying());
  EXPECT_TRUE(h.IsActive());
  h.Play();
  // 15 frames before the pause and 44 after it make 59 of 60, so the tween is one frame short. The
  // 30 paused frames must not count.
  loop.RunFrames(44);
  EXPECT_LT(x, 10);
  loop.RunFrame();
  EXPECT_FLOAT_EQ(x, 10);
}

TEST_F(TweenTest, CompleteAndGoto) {
  float x = 0;
  int done = 0;
  // Without auto-kill the completed tween stays, which is what allows IsComplete() to be asked
  // below.
  TweenHandle h = Linear(x, 10, 1).SetAutoKill(false).OnComplete([&] { ++done; });
  h.Goto(0.25f);
  EXPECT_NEAR(x, 2.5f, 1e-5f);
  EXPECT_FALSE(h.IsPlaying());  // Goto leaves it paused
  loop.RunFrames(10);
  EXPECT_NEAR(x, 2.5f, 1e-5f);
  h.Complete();
  EXPECT_EQ(x, 10);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(h.IsActive());  // no auto-kill: it stays, complete
  EXPECT_TRUE(h.IsComplete());
  h.Kill();
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, RelativeAddsToTheStartValue) {
  float x = 3;
  Linear(x, 2, 1).SetRelative();
  x = 4;  // read at the first update, not at creation
  loop.RunFrames(60);
  // 4 + 2: the end is worked out from the value found at the first update.
  EXPECT_FLOAT_EQ(x, 6);
}

TEST_F(TweenTest, FromJumpsAtOnceAndAnimatesBack) {
  float a = 3, b = 3;
  Linear(a, 10, 1).SetDelay(0.5f).From();
  // From(true) takes the value as an offset: 3 + 10 = 13, then back to 3, with 8 at half time.
  Linear(b, 10, 1).From(true);
  EXPECT_EQ(a, 10);  // at once, before any update, and through the delay
  EXPECT_EQ(b, 13);
  loop.RunFrames(30);
  EXPECT_NEAR(a, 10, 1e-4f);
  EXPECT_NEAR(b, 8, 1e-4f);
  // 90 frames in all cover the 0.5 s delay and the 1 s run of the first tween.
  loop.RunFrames(60);
  EXPECT_FLOAT_EQ(a, 3);
  EXPECT_FLOAT_EQ(b, 3);
}

TEST_F(TweenTest, UpdateKindsUnderTimeScaleZero) {
  float normal = 0, fixed = 0, unscaled = 0;
  Linear(normal, 10, 1);
  Linear(fixed, 10, 1).SetUpdate(UpdateType::Fixed);
  Linear(unscaled, 10, 1).SetUpdate(UpdateType::Unscaled);
  // Set after the tweens are made: the scale counts as time passes, not at creation.
  Time::SetTimeScale(0);
  loop.RunFrames(30);
  EXPECT_EQ(normal, 0);
  EXPECT_EQ(fixed, 0);
  EXPECT_NEAR(unscaled, 5, 1e-4f);

  Time::SetTimeScale(1);
  loop.RunFrames(30);
  EXPECT_NEAR(normal, 5, 1e-4f);
  // One fixed step of 0.02 s per physics step, whatever the frame time.
  EXPECT_NEAR(fixed, 10 * Time::fixedTime(), 1e-4f);
  // This one also ran through the frozen half second, so its full second is over.
  EXPECT_FLOAT_EQ(unscaled, 10);
}

TEST_F(TweenTest, FixedTweensRunBeforeEachPhysicsStep) {
  float x = 0;
  std::vector<float> seenByPhysics;
  Linear(x, 10, 1).SetUpdate(UpdateType::Fixed);
  // Records what a physics step sees. The tween must already have moved for that step, so the
  // first entry is 0.2 and not 0, and the fifth is 1.0.
  const int id = PlayerLoop::AddSystem(PlayerLoop::Phase::Physics, [&] { seenByPhysics.push_back(x); });
  loop.RunFrames(6);
  // The system refers to locals of this test, so it has to go before they do.
  PlayerLoop::RemoveSystem(id);
  ASSERT_EQ(seenByPhysics.size(), 5u);  // 0.1 s of frames holds five 0.02 s steps
  for (std::size_t i = 0; i < seenByPhysics.size(); ++i)
    EXPECT_NEAR(seenByPhysics[i], 10 * 0.02f * static_cast<float>(i + 1), 1e-4f);
}

TEST_F(TweenTest, TweenMadeDuringAPassStartsAtTheNextOne) {
  float a = 0, b = 0;
  Linear(a, 1, 0).OnComplete([&] { Linear(b, 10, 1); });
  loop.RunFrame();
  EXPECT_EQ(a, 1);
  // The tween made by the callback must not be advanced by the pass that is still running. It
  // takes its first 1/60 s in the next frame.
  EXPECT_EQ(b, 0);
  EXPECT_EQ(Tweens::activeCount(), 1);
  loop.RunFrame();
  EXPECT_NEAR(b, 10.0f / 60, 1e-4f);
}

TEST_F(TweenTest, HandleIsSafeAfterTheTweenEnded) {
  float x = 0, y = 0;
  TweenHandle old = Linear(x, 1, 0);
  loop.RunFrame();
  ASSERT_FALSE(old.IsActive());

  // The new tween takes the freed slot; the old handle must not reach it.
  TweenHandle fresh = Linear(y, 10, 1);
  // With the slot shared, the slot number alone cannot tell the two tweens apart; the calls below
  // show that the old handle is still recognised as stale.
  EXPECT_EQ(fresh.id().slot, old.id().slot);
  old.Kill();
  old.Pause();
  // Had these calls reached the new tween, its ease and loops would change, and completing it
  // would trigger FAIL.
  old.SetEase(Ease::InBack).SetLoops(3).OnComplete([] { FAIL(); });
  old.Complete();
  EXPECT_FALSE(old.IsPlaying());
  EXPECT_EQ(old.Duration(), 0);
  EXPECT_TRUE(fresh.IsPlaying());
  loop.RunFrames(30);
  // Half of 10 at half time: the new tween ran on undisturbed.
  EXPECT_NEAR(y, 5, 1e-4f);

  // A handle that never had a tween accepts the same calls.
  TweenHandle none;
  none.Kill(true);
  EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenTest, KillingItselfFromItsOwnCallbacks) {
  float x = 0;
  int updates = 0;
  // Declared first so that the callback can capture it by reference; it is assigned before any
  // update runs.
  TweenHandle h;
  h = Linear(x, 10, 1).OnUpdate([&] {
    // Completing raises one more update from within this one. The comparison with exactly 3 keeps
    // that nested call, number 4, from killing again.
    if (++updates == 3) h.Kill(true);  // completes, then ends, from inside its own update
  });
  int done = 0;
  h.OnComplete([&] { ++done; });
  loop.RunFrames(10);
  EXPECT_EQ(updates, 4);  // the completion's own update counted too
  EXPECT_EQ(done, 1);
  EXPECT_EQ(x, 10);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenQuietly) {
  GameObject* go = GameObject::Create("Mover");
  GameObject* other = GameObject::Create("Other");
  int updates = 0, completes = 0;
  TweenHandle h = tween::DOMoveX(go->transform(), 10, 1).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
  // A tween linked by hand, whose setter does not look at the object at all.
  float v = 0;
  int otherUpdates = 0;
  TweenHandle byHand = Linear(v, 10, 1).SetTarget(other).OnUpdate([&] { ++otherUpdates; });
  // Paused before its first update, so its end cannot come from being updated; it has to come from
  // the link to its target.
  TweenHandle paused = tween::DOMoveY(go->transform(), 3, 1).Pause();
  loop.RunFrames(10);
  Object::Destroy(go);
  Object::Destroy(other);
  loop.RunFrame();  // destroys happen at the end of this frame
  // Taken after the frame that carries out the destroys. From here on neither the count nor the
  // value may move.
  const int seen = updates;
  const float held = v;
  loop.RunFrames(60);
  EXPECT_EQ(updates, seen);
  // Both tweens ran in the same frames, so their counts match.
  EXPECT_EQ(otherUpdates, seen);
  EXPECT_EQ(v, held);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(h.IsActive());
  EXPECT_FALSE(byHand.IsActive());
  EXPECT_FALSE(paused.IsActive());  // a paused tween goes with its target too
  EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, TargetDestroyedNowByAnEarlierTweenInTheSamePass) {
  GameObject* go = GameObject::Create("Mover");
  int later = 0;
  float x = 0;
  // Made first, so it runs before the tween on the object. It clears go after destroying it, so
  // its later updates leave the object alone.
  Linear(x, 1, 1).OnUpdate([&] {
    if (go) Object::DestroyImmediate(go), go = nullptr;
  });
  TweenHandle h = tween::DOMove(go->transform(), Vector3(1, 2, 3), 1).OnUpdate([&] { ++later; });
  loop.RunFrames(5);
  // The second tween must notice within the same pass that its target is gone, before its first
  // update.
  EXPECT_EQ(later, 0);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, KillByTargetAndKillAll) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  int completes = 0;
  tween::DOMoveX(a->transform(), 1, 1);
  tween::DOScale(a->transform(), 2, 1);
  TweenHandle onB = tween::DOMoveY(b->transform(), 1, 1).OnComplete([&] { ++completes; });
  float x = 0;
  Linear(x, 5, 1).OnComplete([&] { ++completes; });
  loop.RunFrames(5);
  // Returns how many tweens it ended. Four were made, so the two on other targets remain.
  EXPECT_EQ(Tweens::Kill(a->transform()), 2);
  EXPECT_EQ(Tweens::activeCount(), 2);
  EXPECT_TRUE(onB.IsActive());

  // With true each remaining tween first jumps to its end and runs its completion callback.
  Tweens::KillAll(true);
  EXPECT_EQ(completes, 2);
  EXPECT_EQ(x, 5);
  EXPECT_FLOAT_EQ(b->transform()->position().y, 1);
  EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, MissingAccessorsMakeNoTween) {
  log::Capture capture;
  // An empty getter here and a null transform below: both give a handle without a tween, and a
  // warning is logged.
  TweenHandle h = Tween::To(
      std::function<float()>(), [](float) {}, 1, 1);
  TweenHandle t = tween::DOMove(nullptr, Vector3(1, 0, 0), 1);
  EXPECT_FALSE(h.IsActive());
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(capture.Contains(log::Level::Warn, "tween", "no tween made"));
  // Running frames shows that nothing was left behind for the tween pass to trip over.
  loop.RunFrames(2);
}

TEST_F(TweenTest, VirtualValuesAndDelayedCalls) {
  std::vector<float> seen;
  Tween::Virtual(2.0f, 4.0f, 2.0f / 60, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
  // -1 means not called yet. The call is due after 0.5 s, which is frame 30.
  std::int64_t calledAt = -1;
  Tween::DelayedCall(0.5f, [&] { calledAt = Time::frameCount(); }).SetUpdate(UpdateType::Unscaled);
  Time::SetTimeScale(0);  // the unscaled call does not wait for the game's clock
  loop.RunFrames(40);
  EXPECT_EQ(calledAt, 30);
  // The virtual tween follows scaled time and has not moved in 40 frames at scale 0.
  EXPECT_TRUE(seen.empty());
  Time::SetTimeScale(1);
  loop.RunFrames(2);
  ASSERT_EQ(seen.size(), 2u);
  // The tween lasts two frames, so the first lands halfway between 2 and 4.
  EXPECT_NEAR(seen[0], 3, 1e-4f);
  EXPECT_FLOAT_EQ(seen[1], 4);
  EXPECT_EQ(Tweens::activeCount(), 0);
}

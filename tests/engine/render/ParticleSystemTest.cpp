/*
 * Checks when a burst is emitted, how its particles move, fade and die, and what happens to the
 * object after the last one. MakeBurst builds the effect, Play starts it, and the fixture's loop
 * advances it in steps of 1/60 s. The first frame after Play emits at age 0, so n further frames
 * give an age of n/60 s. The gravity test calls Simulate directly instead, to choose its own
 * steps.
 */
#include "RenderFixture.h"

#include "engine/render/ParticleSystem.h"

using namespace roll;

namespace {

// The object stays inactive until the fields are set, so that its activation already sees the
// wanted playOnAwake.
ParticleSystem* MakeBurst(int count, float lifetime, bool playOnAwake = false) {
  GameObject* go = GameObject::Create("Burst");
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->burstCount = count;
  ps->lifetime = lifetime;
  ps->playOnAwake = playOnAwake;
  go->SetActive(true);
  return ps;
}

}  // namespace

TEST_F(RenderTest, ParticleBurst_LeavesFromWhereTheObjectIsAtItsNextStep) {
  ParticleSystem* ps = MakeBurst(12, 1);
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0) << "nothing is emitted inside Play";
  // A pooled effect is played first and placed afterwards.
  ps->transform()->SetPosition({4, 2, 0});
  loop.RunFrame();
  ASSERT_EQ(ps->particleCount(), 12);
  for (const Particle& p : ps->particles()) {
    EXPECT_EQ(p.position, Vector3(4, 2, 0));
    EXPECT_NEAR(p.velocity.magnitude(), ps->speed, 1e-4);
  }
  ps->Play();
  loop.RunFrame();
  EXPECT_EQ(ps->particleCount(), 12) << "Play while playing starts no second burst";
}

TEST_F(RenderTest, ParticleBurst_EndsAfterItsLifetimeWithoutAWindow) {
  // 0.49 s: dead at the 30th step of 1/60 s, whatever the rounding of the summed steps.
  ParticleSystem* ps = MakeBurst(8, 0.49f);
  ps->gravityModifier = 1;
  ps->Play();
  loop.RunFrame();  // emission
  loop.RunFrames(15);
  ASSERT_EQ(ps->particleCount(), 8);
  for (const Particle& p : ps->particles()) {
    EXPECT_NEAR(p.age, 0.25f, 1e-4);
    EXPECT_NEAR(ps->ColorAt(p).a, 1 - 0.25f / 0.49f, 1e-3) << "fades linearly";
  }
  // 29 steps after emission the age is 29/60 = 0.483 s, still under 0.49; the next step makes it
  // 0.5.
  loop.RunFrames(14);
  EXPECT_TRUE(ps->isPlaying());
  loop.RunFrame();  // age 0.5
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(RenderTest, ParticleBurst_GravityModifierPullsDownAtThatShareOfGravity) {
  ParticleSystem* ps = MakeBurst(30, 10);
  ps->gravityModifier = 0.5f;
  ps->shape = ParticleSystemShape::Hemisphere;
  ps->Play();
  // A step of zero length emits the burst without ageing it, so the copy below holds the launch
  // velocities.
  ps->Simulate(0);
  std::vector<Particle> start = ps->particles();
  for (const Particle& p : start) EXPECT_GE(p.velocity.y, 0) << "a hemisphere burst goes up";
  ps->Simulate(0.1f);
  ps->Simulate(0.1f);
  for (std::size_t i = 0; i < start.size(); ++i) {
    // Two steps of 0.1 s at half gravity change the vertical speed by -0.981.
    EXPECT_NEAR(ps->particles()[i].velocity.y - start[i].velocity.y, -9.81f * 0.5f * 0.2f, 1e-4);
    EXPECT_NEAR(ps->particles()[i].velocity.x, start[i].velocity.x, 1e-6);
  }
}

TEST_F(RenderTest, ParticleBurst_StopLetsLiveParticlesFinishAndTheStopActionRunsAfterTheLast) {
  struct Case {
    ParticleSystemStopAction action;
    bool activeAfter;
    bool aliveAfter;
  };
  for (Case c : {Case{ParticleSystemStopAction::None, true, true}, Case{ParticleSystemStopAction::Disable, false, true},
                 Case{ParticleSystemStopAction::Destroy, false, false}}) {
    ParticleSystem* ps = MakeBurst(5, 0.2f);
    ps->stopAction = c.action;
    // Outlives the object: in the Destroy case the test can ask go whether the object still
    // exists, where ps would dangle.
    Ref<GameObject> go(ps->gameObject());
    ps->Play();
    loop.RunFrame();
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 5) << "stopping does not remove particles";
    // Five steps are 0.083 s of a 0.2 s life; the ten after them bring the age to 0.25 s, past its
    // end.
    loop.RunFrames(5);
    EXPECT_TRUE(go && go->activeSelf()) << "the action waits for the last particle";
    loop.RunFrames(10);
    EXPECT_EQ(static_cast<bool>(go), c.aliveAfter);
    if (go) {
      EXPECT_EQ(go->activeSelf(), c.activeAfter);
      Object::DestroyImmediate(go.get());
    }
  }
}

TEST_F(RenderTest, ParticleBurst_PlayOnAwakeReplaysEachTimeTheObjectIsActivated) {
  ParticleSystem* ps = MakeBurst(3, 0.1f, true);
  ps->stopAction = ParticleSystemStopAction::Disable;
  EXPECT_TRUE(ps->isPlaying());
  // One frame emits and nine age the burst to 0.15 s, beyond its 0.1 s life, so the stop action
  // has run.
  loop.RunFrames(10);
  ASSERT_FALSE(ps->gameObject()->activeSelf());
  // Taken from a pool: activated, then placed.
  ps->gameObject()->SetActive(true);
  ps->transform()->SetPosition({0, 5, 0});
  loop.RunFrame();
  ASSERT_EQ(ps->particleCount(), 3);
  EXPECT_EQ(ps->particles()[0].position, Vector3(0, 5, 0));
  ps->gameObject()->SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0) << "deactivation clears the effect";
}

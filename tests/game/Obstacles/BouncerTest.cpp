#include "MotionScene.h"

#include "game/Audio/HapticManager.h"
#include "game/Core/SimplePoolHelper.h"
#include "game/Obstacles/Bouncer.h"
#include "game/Obstacles/CollisionDetector.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Instantiate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/platform/haptics/RecordingHaptics.h"
#include "engine/render/ParticleSystem.h"

#include <memory>
#include <set>

using namespace roll;

namespace {

/// A burst effect template that counts the copies made from it.
class BurstTemplate final : public ObjectTemplate {
public:
  GameObject* Build(Transform* parent) const override {
    ++builds;
    auto* go = GameObject::Create("Burst", parent);
    go->AddComponent<ParticleSystem>()->playOnAwake = false;
    return go;
  }
  mutable int builds = 0;
};

int gBounceSounds = 0;
void CountBounceSound() { ++gBounceSounds; }

class BouncerTest : public MotionScene {
protected:
  BouncerTest() {
    Haptics::Use(&device);
    GameObject::Create("Haptics")->AddComponent<HapticManager>();
    gBounceSounds = 0;
    Bouncer::OnPlayerBounceAudio.Subscribe(&CountBounceSound);
  }
  ~BouncerTest() override {
    Bouncer::OnPlayerBounceAudio.Unsubscribe(&CountBounceSound);
    Clean();
    Haptics::Use(nullptr);
  }

  /// A bouncer block, its fields set before its creation hook runs.
  Bouncer* MakeBouncer(Vector3 position, Vector3 bounceVector = Vector3::up(), Vector3 offset = {}) {
    auto* go = GameObject::Create("Bouncer");
    go->SetActive(false);
    go->transform()->SetPosition(position);
    go->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    auto* bouncer = go->AddComponent<Bouncer>();
    bouncer->bounceVector = bounceVector;
    bouncer->bounceParticle = burst.get();
    bouncer->bounceParticleOffset = offset;
    go->SetActive(true);
    return bouncer;
  }

  /// The bouncer's side of a contact with `racer` whose normal points from the racer into it.
  static Collision ContactWith(Rigidbody* racer, Vector3 normal) {
    Collision c;
    c.rigidbody = racer;
    c.transform = racer->transform();
    c.gameObject = racer->gameObject();
    c.collider = racer->GetComponent<Collider>();
    ContactPoint p;
    p.point = racer->position();
    p.normal = normal;
    c.contacts.push_back(p);
    return c;
  }

  /// The velocity a body gains from what was added to it, over one physics step.
  static Vector3 VelocityGainedOverAStep(Rigidbody* body, PlayerLoop& loop) {
    const Vector3 before = body->velocity();
    loop.RunFrame();
    return body->velocity() - before;
  }

  RecordingHaptics device;
  std::unique_ptr<BurstTemplate> burst = std::make_unique<BurstTemplate>();
};

}  // namespace

TEST_F(BouncerTest, ThrowsRacersUpAndAwayAndOnlyThePlayersBounceIsHeardAndFelt) {
  struct Case {
    int layer;
    int sounds;
    std::vector<std::string> haptics;
  };
  const Case cases[] = {{kPlayerLayer, 1, {"Selection"}}, {kBotLayer, 0, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    gBounceSounds = 0;
    device.Clear();
    Bouncer* bouncer = MakeBouncer({0, 0, 0});
    Rigidbody* racer = MakeBall({0, 0, -20}, c.layer, "Racer");
    racer->SetMass(2);
    loop.RunFrame();  // the bouncer's first frame finds the racers

    // A vertical face toward −z: the normal points from the racer into the bouncer, +z.
    bouncer->Bounce(ContactWith(racer, {0, 0, 1}));
    const Vector3 impulse = VelocityGainedOverAStep(racer, loop) * racer->mass();
    EXPECT_LT(Vector3::Distance(impulse, {0, 15, -15}), 1e-3f);
    EXPECT_NEAR(impulse.magnitude(), 21.213f, 1e-3f);
    EXPECT_EQ(gBounceSounds, c.sounds);
    EXPECT_EQ(device.played(), c.haptics);
  }
}

TEST_F(BouncerTest, OnlyTheDirectionOfTheBounceVectorCounts) {
  struct Case {
    Vector3 bounceVector;
    Vector3 impulse;
  };
  const Case cases[] = {
      {{0, 10, 0}, {0, 15, -15}},
      {{0, 0, 0}, {0, 0, -15}},
      {{0, 1e-6f, 0}, {0, 0, -15}},  // too short to have a direction
      {{3, 0, 4}, {9, 0, 12 - 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bounceVector.x << " " << c.bounceVector.y << " " << c.bounceVector.z);
    Clean();
    Bouncer* bouncer = MakeBouncer({0, 0, 0}, c.bounceVector);
    Rigidbody* racer = MakeBall({0, 0, -20}, kBotLayer, "Racer");
    loop.RunFrame();
    bouncer->Bounce(ContactWith(racer, {0, 0, 1}));
    EXPECT_LT(Vector3::Distance(VelocityGainedOverAStep(racer, loop), c.impulse), 1e-3f);
  }
}

TEST_F(BouncerTest, IgnoresBodiesThatWereNoRacersAtItsFirstFrame) {
  Bouncer* bouncer = MakeBouncer({0, 0, 0});
  Rigidbody* prop = MakeBall({0, 0, -20}, 0, "Prop");
  auto* ground = GameObject::Create("Ground");
  ground->AddComponent<BoxCollider>();
  loop.RunFrame();
  Rigidbody* late = MakeBall({5, 0, -20}, kPlayerLayer, "LateRacer");
  const int builds = burst->builds;

  bouncer->Bounce(ContactWith(prop, {0, 0, 1}));
  bouncer->Bounce(ContactWith(late, {0, 0, 1}));
  Collision wall;
  wall.transform = ground->transform();
  wall.gameObject = ground;
  wall.contacts.push_back({});
  bouncer->Bounce(wall);
  loop.RunFrame();

  EXPECT_EQ(prop->velocity(), Vector3::zero());
  EXPECT_EQ(late->velocity(), Vector3::zero());
  EXPECT_EQ(gBounceSounds, 0);
  EXPECT_TRUE(device.played().empty());
  EXPECT_EQ(bouncer->RbDictionary().size(), 0u);
  EXPECT_EQ(burst->builds, builds);
}

TEST_F(BouncerTest, BurstsComeFromThePoolUntilItIsEmptyThenNewOnesAreMade) {
  const Vector3 offset{0, 1.5f, 0};
  std::vector<Bouncer*> bouncers;
  for (int i = 0; i < 3; ++i) bouncers.push_back(MakeBouncer({10.0f * i, 0, 0}, Vector3::up(), offset));
  Rigidbody* racer = MakeBall({0, 0, -20}, kPlayerLayer, "Racer");
  loop.RunFrame();
  // One inactive burst per bouncer waits in the shared pool.
  EXPECT_EQ(burst->builds, 3);

  std::set<ParticleSystem*> shown;
  for (int i = 0; i < 4; ++i) {
    const std::size_t before = ParticleSystem::all().size();
    bouncers[static_cast<std::size_t>(i % 3)]->Bounce(ContactWith(racer, {0, 0, 1}));
    EXPECT_EQ(burst->builds, i < 3 ? 3 : 4) << "bounce " << i;
    // The burst shown is active, playing and placed at the racer plus the offset.
    ASSERT_EQ(ParticleSystem::all().size(), before + 1);
    ParticleSystem* p = ParticleSystem::all().back();
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->transform()->position(), racer->transform()->position() + offset);
    shown.insert(p);
    loop.RunFrame();
  }
  EXPECT_EQ(shown.size(), 4u);
}

TEST_F(BouncerTest, PoolStillMakesBurstsAfterEveryBouncerIsGone) {
  MakeBouncer({0, 0, 0});
  loop.RunFrame();
  // The scene ends: bouncers and pooled bursts are destroyed, the pool lives on.
  Clean();
  EXPECT_EQ(burst->builds, 1);
  ParticleSystem* fresh = SimplePoolHelper::Pop<ParticleSystem>(Bouncer::kPoolName);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(burst->builds, 2);
  EXPECT_TRUE(fresh->gameObject()->activeInHierarchy());
  // Without the template nothing can be made, and nothing breaks either.
  burst.reset();
  Clean();
  EXPECT_EQ(SimplePoolHelper::Pop<ParticleSystem>(Bouncer::kPoolName), nullptr);
}

TEST_F(BouncerTest, ContactRelayedFromTheBouncersColliderThrowsTheRacerBack) {
  Bouncer* bouncer = MakeBouncer({0, 0, 0});
  auto* relay = bouncer->gameObject()->AddComponent<CollisionDetector>();
  const OperationInfo* bounce = TypeRegistry::FindOperation("Bouncer", "Bounce");
  ASSERT_NE(bounce, nullptr);
  std::string reason;
  ASSERT_TRUE(relay->collisionEnterEvent.AddPersistentListener(bouncer, *bounce, nullptr, &reason)) << reason;
  Rigidbody* racer = MakeBall({0, 0, -4}, kPlayerLayer, "Racer");
  loop.RunFrame();
  racer->SetVelocity({0, 0, 5});

  loop.RunUntil([&] { return gBounceSounds > 0; }, 100);
  loop.RunFrame();
  EXPECT_EQ(gBounceSounds, 1);
  EXPECT_EQ(device.played(), std::vector<std::string>{"Selection"});
  // Up by the throw, back out of the face by the throw and the contact.
  EXPECT_NEAR(racer->velocity().y, 15, 1.5f);
  EXPECT_LT(racer->velocity().z, -12);
}

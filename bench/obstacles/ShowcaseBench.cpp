// One fixed step of the obstacle showcase scene through the engine (a loop frame: obstacles,
// tweens, transform sync, step, write-back, contact tracking and hooks) against raw Bullet
// stepping the same bodies in the same run. The raw world is built from the engine's colliders
// after a warm-up; its kinematic bodies replay the poses the engine gave them, step by step.
// Reports `ratio` = engine / raw (target: at most 1.15).
#include "game/Core/GameState.h"

#include "bench/MedianReporter.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>
#include "bench/RawBullet.h"

#include <cstdio>
#include <memory>
#include <vector>

using namespace roll;

namespace {

constexpr int kTrajectorySteps = 250;

// The showcase, loaded and warmed up, with the loop stepping exactly one physics step a frame.
struct Showcase {
  FixedStepClock clock{0.02};
  PlayerLoop loop{clock};
  Showcase() {
    ResetGameState();
    Random::InitState(3);
    ContentLoader::Init(ROLL_CONTENT_DIR);
    Physics::LoadCollisionMatrix();
    ContentLoader::Get().LoadSceneFile("scenes/sandbox/obstacles.json");
    loop.RunFrames(50);
  }
  ~Showcase() { ResetGameState(); }
};

// Raw Bullet with the showcase's colliders: static ones as collision objects, kinematic ones
// as kinematic bodies driven through recorded poses, dynamic ones (the racers) simulated.
class RawShowcase {
public:
  // Copies every collider of the loaded scene; records which ones move kinematically.
  void Build() {
    Physics::ForEachCollider([&](Collider& c, const ColliderShape& s) {
      if (s.kind == ColliderShapeKind::Mesh) return;  // the showcase's floors are boxes
      Rigidbody* body = c.attachedRigidbody();
      btCollisionShape* shape = world_.Own(MakeShape(s));
      btTransform pose(Bt(s.rotation), Bt(s.position));
      if (body && !body->isKinematic()) {
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(body->mass(), inertia);
        btRigidBody::btRigidBodyConstructionInfo info(body->mass(), nullptr, shape, inertia);
        info.m_startWorldTransform = pose;
        info.m_friction = c.sharedMaterial().dynamicFriction;
        auto rb = std::make_unique<btRigidBody>(info);
        rb->setLinearVelocity(Bt(body->velocity()));
        rb->setAngularVelocity(Bt(body->angularVelocity()));
        rb->setActivationState(DISABLE_DEACTIVATION);
        if (c.isTrigger()) rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world_.AddBody(std::move(rb));
      } else if (body) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
        info.m_startWorldTransform = pose;
        auto rb = std::make_unique<btRigidBody>(info);
        rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                              (c.isTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        rb->setActivationState(DISABLE_DEACTIVATION);
        kinematic_.push_back({world_.AddBody(std::move(rb)), &c, {}});
      } else {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(shape);
        obj->setWorldTransform(pose);
        if (c.isTrigger()) obj->setCollisionFlags(obj->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world_.AddStatic(std::move(obj));
      }
    });
  }

  // One more pose per kinematic body, read from the engine after one of its steps.
  void Record() {
    for (auto& k : kinematic_) {
      ColliderShape s = k.collider->worldShape();
      k.poses.emplace_back(Bt(s.rotation), Bt(s.position));
    }
  }

  void Step(int i) {
    for (auto& k : kinematic_) {
      if (k.poses.empty()) continue;
      k.body->setWorldTransform(k.poses[static_cast<std::size_t>(i) % k.poses.size()]);
    }
    world_.Step(0.02f);
  }

  std::size_t objectCount() const { return world_.objectCount(); }

private:
  struct Kinematic {
    btRigidBody* body;
    Collider* collider;
    std::vector<btTransform> poses;
  };
  RawBulletWorld world_;
  std::vector<Kinematic> kinematic_;
};

void ShowcaseEngineStep(benchmark::State& state) {
  Showcase scene;
  for (auto _ : state) scene.loop.RunFrame();
}

void ShowcaseRawBulletStep(benchmark::State& state) {
  Showcase scene;
  RawShowcase raw;
  raw.Build();
  for (int i = 0; i < kTrajectorySteps; ++i) {
    scene.loop.RunFrame();
    raw.Record();
  }
  state.counters["objects"] = static_cast<double>(raw.objectCount());
  int i = 0;
  for (auto _ : state) raw.Step(i++);
}

constexpr int kRepetitions = 5;
BENCHMARK(ShowcaseEngineStep)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(ShowcaseRawBulletStep)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double engine = reporter.Median("ShowcaseEngineStep"), raw = reporter.Median("ShowcaseRawBulletStep");
  if (engine > 0 && raw > 0)
    std::printf(
        "\nobstacle showcase, one physics step: engine %.1f us, raw Bullet %.1f us, ratio %.2f (target 1.15: %s)\n",
        engine, raw, engine / raw, engine / raw <= 1.15 ? "met" : "MISSED");
  benchmark::Shutdown();
  return 0;
}

// One fixed step of N spheres rolling on a walled box floor, through the engine (a loop frame:
// transform sync, step, write-back, contact tracking and hooks) against raw Bullet stepping the
// same shapes with the same settings, measured side by side in the same run. Reports the
// engine's time per step and `ratio` = engine / raw (target: at most 1.15).
#include "engine/EngineState.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Step length in seconds, shared by the engine's clock, the raw world's step and the damping
// formula, so both sides simulate the same time per call.
constexpr float kStep = 0.02f;
constexpr float kRadius = 0.5f;
// BuildEngineScene sets neither friction nor drag, so these two constants shape only the raw world
// and have to agree with what the engine's components start with.
constexpr float kFriction = 0.6f;  // both sides; the engine averages, Bullet multiplies
constexpr float kAngularDrag = 0.05f;

struct Placement {
  btVector3 position;
  btVector3 velocity;
};

struct Box {
  btVector3 center;
  btVector3 size;
};

// A floor and four walls around a square wide enough for the spheres' grid.
std::vector<Box> Arena(int n) {
  float half = std::ceil(std::sqrt(static_cast<float>(n))) * 1.5f + 4;
  return {
      {{0, -0.5f, 0}, {2 * half, 1, 2 * half}}, {{half, 1, 0}, {1, 2, 2 * half}},  {{-half, 1, 0}, {1, 2, 2 * half}},
      {{0, 1, half}, {2 * half, 2, 1}},         {{0, 1, -half}, {2 * half, 2, 1}},
  };
}

std::vector<Placement> Spheres(int n) {
  // The fixed seed makes each call with the same n return the same list, so both worlds start from
  // identical positions and velocities.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> speed(-6, 6);
  int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  std::vector<Placement> out;
  for (int i = 0; i < n; ++i) {
    // Centres lie 3 apart, which leaves a gap of 2 between spheres of radius 0.5; with y = kRadius
    // they start just touching the floor, whose top is at y = 0.
    float x = (static_cast<float>(i % side) - side / 2.0f) * 3;
    float z = (static_cast<float>(i / side) - side / 2.0f) * 3;
    out.push_back({{x, kRadius, z}, {speed(rng), 0, speed(rng)}});
  }
  return out;
}

// The damping the engine gives Bullet for a drag: one step divides the speed by 1 + drag·dt.
float Damping(float drag) { return 1.0f - std::pow(1.0f / (1.0f + drag * kStep), 1.0f / kStep); }

class RawWorld {
public:
  explicit RawWorld(int n) {
    dispatcher_ = std::make_unique<btCollisionDispatcher>(&config_);
    // The engine's choice for sphere-box pairs.
    boxSphere_.m_swapped = true;
    dispatcher_->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox_);
    dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere_);
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), &broadphase_, &solver_, &config_);
    world_->getSolverInfo().m_numIterations = 6;
    world_->setGravity(btVector3(0, -9.81f, 0));
    for (const Box& b : Arena(n)) {
      auto& shape = shapes_.emplace_back(std::make_unique<btBoxShape>(b.size * 0.5f));
      auto& obj = objects_.emplace_back(std::make_unique<btCollisionObject>());
      obj->setCollisionShape(shape.get());
      obj->setWorldTransform(btTransform(btQuaternion::getIdentity(), b.center));
      obj->setFriction(std::sqrt(kFriction));
      world_->addCollisionObject(obj.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    for (const Placement& p : Spheres(n)) {
      auto& shape = shapes_.emplace_back(std::make_unique<btSphereShape>(kRadius));
      btVector3 inertia;
      shape->calculateLocalInertia(1, inertia);
      auto& motion = motions_.emplace_back(
          std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), p.position)));
      btRigidBody::btRigidBodyConstructionInfo info(1, motion.get(), shape.get(), inertia);
      auto& body = bodies_.emplace_back(std::make_unique<btRigidBody>(info));
      body->setFriction(std::sqrt(kFriction));
      body->setDamping(0, Damping(kAngularDrag));
      body->setActivationState(DISABLE_DEACTIVATION);
      body->setLinearVelocity(p.velocity);
      world_->addRigidBody(body.get());
    }
  }
  ~RawWorld() {
    for (auto& b : bodies_) world_->removeRigidBody(b.get());
    for (auto& o : objects_) world_->removeCollisionObject(o.get());
  }
  void Step() { world_->stepSimulation(kStep, 1, kStep); }

private:
  // These members are declared before the dispatcher and world that point to them, so they outlive
  // both.
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox_, boxSphere_;
  btDefaultCollisionConfiguration config_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  std::vector<std::unique_ptr<btDefaultMotionState>> motions_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

void BuildEngineScene(int n) {
  roll::ResetEngineState();
  for (const Box& b : Arena(n)) {
    auto* go = roll::GameObject::Create("Wall");
    go->transform()->SetPosition({b.center.x(), b.center.y(), b.center.z()});
    go->AddComponent<roll::BoxCollider>()->SetSize({b.size.x(), b.size.y(), b.size.z()});
  }
  for (const Placement& p : Spheres(n)) {
    auto* go = roll::GameObject::Create("Ball");
    go->transform()->SetPosition({p.position.x(), p.position.y(), p.position.z()});
    go->AddComponent<roll::SphereCollider>()->SetRadius(kRadius);
    auto* rb = go->AddComponent<roll::Rigidbody>();
    rb->SetSleepingEnabled(false);
    rb->SetVelocity({p.velocity.x(), p.velocity.y(), p.velocity.z()});
  }
}

void SpheresOnAFloor(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BuildEngineScene(n);
  roll::FixedStepClock clock(kStep);
  roll::PlayerLoop loop(clock);
  RawWorld raw(n);
  // Settle both: the spheres land and start rolling.
  for (int i = 0; i < 25; ++i) {
    loop.RunFrame();
    raw.Step();
  }
  double engineSeconds = 0, rawSeconds = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    loop.RunFrame();
    auto t1 = Clock::now();
    raw.Step();
    auto t2 = Clock::now();
    double e = std::chrono::duration<double>(t1 - t0).count();
    engineSeconds += e;
    rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(e);
  }
  state.counters["raw_us"] = benchmark::Counter(rawSeconds * 1e6 / static_cast<double>(state.iterations()));
  state.counters["ratio"] = benchmark::Counter(rawSeconds > 0 ? engineSeconds / rawSeconds : 0);
  roll::ResetEngineState();
}

// Repeated, so the median ratio stands out from a busy machine.
BENCHMARK(SpheresOnAFloor)
    ->Arg(12)
    ->Arg(100)
    ->Arg(500)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

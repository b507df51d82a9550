// Spheres pushed through a field of obstacles, through the engine's physics against raw
// Bullet with all of Bullet's defaults (collision configuration, broadphase, solver and its 10
// iterations), built from the same description and stepped side by side in the same run:
// - a static ground box 200 x 1 x 2000 m with its top at y = 0;
// - 50 static 1 m cubes in 5 staggered rows of 10 at z = 10, 25, 40, 55, 70;
// - 20 kinematic 2 x 1 x 0.5 m boxes in 4 rows between them, box i moved every step to
//   x = x0 + 3 sin(2 pi t / 4 s + 0.9 i);
// - N spheres (radius 0.5, mass 1, friction 0.8, damping 0.1, never sleeping) in a 1.25 m grid
//   behind the obstacles, each pushed by a force of (0, 0, 5) every step.
// 50 steps a second, 100 warm-up steps, 500 timed. Both sides do the same work in a step: the
// pushes, the kinematic moves and the step itself (for the engine: its whole physics step,
// with transform sync, write-back and contact tracking). The engine runs with its defaults (6
// solver iterations, its sphere-box contacts) and with batched pair search switched on, as a
// scene with this many moving bodies would.
//
// Prints the engine's time per step, raw Bullet's, ratio = engine / raw with its spread over the
// repetitions (target: at most 0.85 at N = 100 and 1000).
//
// Then the outcome, untimed: how many spheres are past the last row of obstacles after the
// 600 steps (target: the same as raw Bullet's within 10 %). The field is chaotic: a sphere
// moved by a millimetre may pass a cube on its other side, and raw Bullet alone ranges over
// 15-23 spheres at N = 100 from such starts. So each side runs the same many starts, every
// sphere moved sideways by up to 1 mm, and the program prints the means with their standard
// deviation and the gap with its standard error. A third side, raw Bullet with the engine's 6
// solver iterations, tells a gap of the engine's simulation from one of the solver setting:
// in a crowd of 1000 spheres, 6 iterations instead of 10 leave fewer of them past the field.
#include "bench/EngineAgainstRaw.h"
#include "bench/MedianReporter.h"

#include "engine/EngineState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <LinearMath/btThreads.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr float kStep = 0.02f;
constexpr int kWarmUpSteps = 100;
constexpr int kTimedSteps = 500;
constexpr float kRadius = 0.5f;
constexpr float kSphereFriction = 0.8f;
constexpr float kDamping = 0.1f;   // Bullet's damping, linear and angular
constexpr float kPush = 5;         // N along +z, every step
constexpr float kLastRow = 70.5f;  // the far face of the last row of cubes
constexpr int kColumns = 20;       // of the spheres' grid
const int kSphereCounts[] = {100, 1000};

struct Box {
  btVector3 center;
  btVector3 size;
};

Box Ground() { return {{0, -0.5f, 0}, {200, 1, 2000}}; }

std::vector<Box> Cubes() {
  std::vector<Box> out;
  for (int row = 0; row < 5; ++row)
    for (int i = 0; i < 10; ++i)
      out.push_back({{-18.0f + 4.0f * i + (row % 2 ? 2.0f : 0.0f), 0.5f, 10.0f + 15.0f * row}, {1, 1, 1}});
  return out;
}

// Box i of the kinematic rows: its rest x and its z.
btVector3 MoverRest(int i) {
  const int row = i / 5, k = i % 5;
  return {-16.0f + 8.0f * k + (row % 2 ? 4.0f : 0.0f), 0.5f, 17.5f + 15.0f * row};
}
constexpr int kMovers = 20;
const btVector3 kMoverSize(2, 1, 0.5f);

btVector3 MoverAt(int i, double t) {
  btVector3 p = MoverRest(i);
  p.setX(p.x() + 3.0f * static_cast<float>(std::sin(2 * std::numbers::pi * t / 4.0 + 0.9 * i)));
  return p;
}

// Start 0 is the grid itself; start k > 0 moves each sphere sideways by its own amount of up
// to 1 mm, the same on every side.
btVector3 SphereStart(int i, int start) {
  float jitter = 0;
  if (start > 0) {
    std::uint32_t h = static_cast<std::uint32_t>(i) * 2654435761u ^ static_cast<std::uint32_t>(start) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    jitter = 0.002f * (static_cast<float>(h % 10001) / 10000.0f - 0.5f);
  }
  return {-11.875f + 1.25f * static_cast<float>(i % kColumns) + jitter, kRadius,
          8.0f - 1.25f * static_cast<float>(i / kColumns)};
}

struct Outcome {
  int past = 0;
  double meanZ = 0;
};

template <class ZOf>
Outcome Measure(int n, ZOf z) {
  Outcome o;
  for (int i = 0; i < n; ++i) {
    const float zi = z(i);
    o.past += zi > kLastRow;
    o.meanZ += zi;
  }
  o.meanZ /= n;
  return o;
}

// All of Bullet's defaults but gravity, which both sides set to the engine's.
class RawField {
public:
  /// `iterations`: the solver's, 0 for Bullet's default.
  RawField(int n, int start, int iterations = 0) {
    dispatcher_ = std::make_unique<btCollisionDispatcher>(&config_);
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), &broadphase_, &solver_, &config_);
    world_->setGravity(btVector3(0, -9.81f, 0));
    if (iterations > 0) world_->getSolverInfo().m_numIterations = iterations;
    AddStatic(Ground());
    for (const Box& b : Cubes()) AddStatic(b);
    for (int i = 0; i < kMovers; ++i) {
      btCollisionShape* shape = Own(std::make_unique<btBoxShape>(kMoverSize * 0.5f));
      auto& motion = motions_.emplace_back(
          std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), MoverAt(i, 0))));
      btRigidBody::btRigidBodyConstructionInfo info(0, motion.get(), shape);
      auto& body = bodies_.emplace_back(std::make_unique<btRigidBody>(info));
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setActivationState(DISABLE_DEACTIVATION);
      world_->addRigidBody(body.get());
      movers_.push_back(body.get());
    }
    btCollisionShape* sphere = Own(std::make_unique<btSphereShape>(kRadius));
    btVector3 inertia;
    sphere->calculateLocalInertia(1, inertia);
    for (int i = 0; i < n; ++i) {
      auto& motion = motions_.emplace_back(
          std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), SphereStart(i, start))));
      btRigidBody::btRigidBodyConstructionInfo info(1, motion.get(), sphere, inertia);
      info.m_friction = kSphereFriction;
      info.m_linearDamping = kDamping;
      info.m_angularDamping = kDamping;
      auto& body = bodies_.emplace_back(std::make_unique<btRigidBody>(info));
      body->setActivationState(DISABLE_DEACTIVATION);
      world_->addRigidBody(body.get());
      spheres_.push_back(body.get());
    }
  }
  ~RawField() {
    for (auto& b : bodies_) world_->removeRigidBody(b.get());
    for (auto& o : statics_) world_->removeCollisionObject(o.get());
  }

  void Step(double t) {
    for (btRigidBody* s : spheres_) s->applyCentralForce(btVector3(0, 0, kPush));
    for (int i = 0; i < kMovers; ++i)
      movers_[static_cast<std::size_t>(i)]->getMotionState()->setWorldTransform(
          btTransform(btQuaternion::getIdentity(), MoverAt(i, t)));
    world_->stepSimulation(kStep, 1, kStep);
  }

  Outcome Result() const {
    return Measure(static_cast<int>(spheres_.size()),
                   [&](int i) { return spheres_[static_cast<std::size_t>(i)]->getWorldTransform().getOrigin().z(); });
  }

private:
  btCollisionShape* Own(std::unique_ptr<btCollisionShape> s) { return shapes_.emplace_back(std::move(s)).get(); }
  void AddStatic(const Box& b) {
    auto& o = statics_.emplace_back(std::make_unique<btCollisionObject>());
    o->setCollisionShape(Own(std::make_unique<btBoxShape>(b.size * 0.5f)));
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), b.center));
    world_->addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  }

  btDefaultCollisionConfiguration config_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
  std::vector<std::unique_ptr<btDefaultMotionState>> motions_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<btRigidBody*> movers_, spheres_;
};

roll::Vector3 V(btVector3 v) { return {v.x(), v.y(), v.z()}; }

// The engine's drag for which one step damps as Bullet's damping `d` does: (1 - d)^dt = 1 / (1 + drag dt).
float DragFor(float d) { return (std::pow(1.0f - d, -kStep) - 1.0f) / kStep; }

class EngineField {
public:
  EngineField(int n, int start) {
    roll::ResetEngineState();
    // Hundreds of bodies move every step: new pairs are looked for once per step.
    roll::Physics::SetBatchPairSearch(true);
    // Bullet's default surface: friction 0.5, and Bullet multiplies the two sides' values.
    roll::PhysicMaterial surface;
    surface.dynamicFriction = surface.staticFriction = 0.5f;
    surface.frictionCombine = roll::PhysicMaterialCombine::Multiply;
    surface.bounceCombine = roll::PhysicMaterialCombine::Multiply;
    auto addBox = [&](const char* name, const Box& b) {
      auto* go = roll::GameObject::Create(name);
      go->transform()->SetPosition(V(b.center));
      auto* box = go->AddComponent<roll::BoxCollider>();
      box->SetSize(V(b.size));
      box->SetSharedMaterial(surface);
      return go;
    };
    addBox("Ground", Ground());
    for (const Box& b : Cubes()) addBox("Cube", b);
    for (int i = 0; i < kMovers; ++i) {
      auto* rb = addBox("Mover", {MoverAt(i, 0), kMoverSize})->AddComponent<roll::Rigidbody>();
      rb->SetIsKinematic(true);
      movers_.push_back(rb);
    }
    roll::PhysicMaterial ball = surface;
    ball.dynamicFriction = ball.staticFriction = kSphereFriction;
    for (int i = 0; i < n; ++i) {
      auto* go = roll::GameObject::Create("Sphere");
      go->transform()->SetPosition(V(SphereStart(i, start)));
      auto* collider = go->AddComponent<roll::SphereCollider>();
      collider->SetRadius(kRadius);
      collider->SetSharedMaterial(ball);
      auto* rb = go->AddComponent<roll::Rigidbody>();
      rb->SetSleepingEnabled(false);
      rb->SetDrag(DragFor(kDamping));
      rb->SetAngularDrag(DragFor(kDamping));
      spheres_.push_back(rb);
    }
    roll::Physics::SyncTransforms();
  }
  ~EngineField() { roll::ResetEngineState(); }

  void Step(double t) {
    for (roll::Rigidbody* s : spheres_) s->AddForce({0, 0, kPush});
    for (int i = 0; i < kMovers; ++i) movers_[static_cast<std::size_t>(i)]->MovePosition(V(MoverAt(i, t)));
    roll::Physics::Simulate(kStep);
  }

  Outcome Result() const {
    return Measure(static_cast<int>(spheres_.size()),
                   [&](int i) { return spheres_[static_cast<std::size_t>(i)]->position().z; });
  }

private:
  std::vector<roll::Rigidbody*> movers_, spheres_;
};

void ObstacleField(benchmark::State& state, int n) {
  EngineField engine(n, 0);
  RawField raw(n, 0);
  int step = 0;
  for (; step < kWarmUpSteps; ++step) {
    engine.Step((step + 1) * kStep);
    raw.Step((step + 1) * kStep);
  }
  EngineAgainstRaw timer;
  for (auto _ : state) {
    const double t = (++step) * kStep;
    timer.Step(
        state, [&] { engine.Step(t); }, [&] { raw.Step(t); });
  }
  timer.Report(state);
}

struct Spread {
  double mean = 0, sd = 0;
};

Spread SpreadOf(const std::vector<double>& v) {
  Spread s;
  for (double x : v) s.mean += x;
  s.mean /= static_cast<double>(v.size());
  for (double x : v) s.sd += (x - s.mean) * (x - s.mean);
  s.sd = v.size() > 1 ? std::sqrt(s.sd / static_cast<double>(v.size() - 1)) : 0;
  return s;
}

// The spheres past the obstacles after all the steps, on the three sides, from `starts` starts.
void CompareOutcomes(int n, int starts) {
  constexpr int kEngineIterations = 6;
  std::vector<double> engine, raw, rawEngineSolver;
  for (int k = 0; k < starts; ++k) {
    EngineField e(n, k);
    RawField r(n, k);
    RawField r6(n, k, kEngineIterations);
    for (int step = 0; step < kWarmUpSteps + kTimedSteps; ++step) {
      const double t = (step + 1) * kStep;
      e.Step(t);
      r.Step(t);
      r6.Step(t);
    }
    engine.push_back(e.Result().past);
    raw.push_back(r.Result().past);
    rawEngineSolver.push_back(r6.Result().past);
  }
  const Spread se = SpreadOf(engine), sr = SpreadOf(raw), s6 = SpreadOf(rawEngineSolver);
  // The gap in per cent of the other side's mean, with the standard error of the difference
  // of two means.
  auto gap = [&](const Spread& other, double& error) {
    error = 100 * std::sqrt((se.sd * se.sd + other.sd * other.sd) / starts) / other.mean;
    return 100 * (se.mean - other.mean) / other.mean;
  };
  double errorRaw = 0, error6 = 0;
  const double gapRaw = gap(sr, errorRaw), gap6 = gap(s6, error6);
  std::printf(
      "  outcome after %d steps, %d starts, spheres past the obstacles (mean, sd): engine %.1f (%.1f), "
      "raw Bullet defaults %.1f (%.1f): %+.1f %% +- %.1f %% (%s)\n",
      kWarmUpSteps + kTimedSteps, starts, se.mean, se.sd, sr.mean, sr.sd, gapRaw, errorRaw,
      std::abs(gapRaw) <= 10 ? "same within 10 %" : "DIFFERENT");
  std::printf("  raw Bullet with the engine's %d solver iterations %.1f (%.1f): engine %+.1f %% +- %.1f %%\n",
              kEngineIterations, s6.mean, s6.sd, gap6, error6);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (int n : kSphereCounts)
    MedianReporter::WithSpread(
        benchmark::RegisterBenchmark(("ObstacleField/" + std::to_string(n)).c_str(), ObstacleField, n))
        ->UseManualTime()
        ->Iterations(kTimedSteps)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  for (int n : kSphereCounts) {
    const std::string name = "ObstacleField/" + std::to_string(n);
    const double ratio = reporter.Counter(name, "median", "ratio");
    if (ratio <= 0) continue;
    std::printf(
        "obstacle field, %d spheres: engine %.1f us, raw Bullet defaults %.1f us, ratio %.3f (runs %.3f-%.3f; target "
        "0.85: %s)\n",
        n, reporter.Median(name), reporter.Counter(name, "median", "raw_us"), ratio,
        reporter.Counter(name, "min", "ratio"), reporter.Counter(name, "max", "ratio"),
        ratio <= 0.85 ? "met" : "MISSED");
    // Many starts where a sphere is cheap, a few in the crowd.
    CompareOutcomes(n, n <= 100 ? 40 : 6);
  }
  // Islands can be stepped on several threads only by a Bullet built with BT_THREADSAFE; without
  // it btDiscreteDynamicsWorldMt runs its islands one after another and no task scheduler exists.
  std::printf("multithreaded islands: %s\n",
              btCreateDefaultTaskScheduler() ? "available" : "not available in this Bullet build (no task scheduler)");
  benchmark::Shutdown();
  return 0;
}

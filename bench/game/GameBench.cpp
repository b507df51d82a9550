// The racers on the sandbox course.
//
// BotDecision: one decision of a bot in the course, as its input routine makes it each cycle
// (obstacle rays with the wall-end probe, the three ground-ray groups, the rule table): alone on
// open track, facing a block, and in the pack just after the start. Target: at most 3 us.
//
// GroundCheck: the ground check of every racer in the pack just after the start (one
// physics step's worth), against the same number of plain ray tests down to the track as the
// baseline measured in the same run.
//
// The course with N racers (the 9 of the race and N - 9 more bots dropped along the track),
// from the race's 1.5 s mark, one physics step a frame:
// - CourseFrame/N: a whole loop frame, the racers' hooks and routines included;
// - CoursePhysicsStep/N: the engine's physics step alone (transform sync, step, write-back,
//   contacts and triggers), the racers' velocities replayed from a recorded race before each
//   step so that the bodies move as they do in the race, interleaved step by step with raw
//   Bullet stepping the same shapes from the engine's poses with the same replayed velocities
//   (counter raw_us), so that both see the same machine load; ratio = engine / raw, the cost of
//   the engine's own work around Bullet. The two simulate the same: one discrete dynamics world
//   each with the same collision configuration and sphere-box contacts, the same broadphase
//   (a dynamic AABB tree, pairs looked for as boxes move), the same solver with the engine's 6
//   iterations (RawBullet.h), the same bodies (mass, inertia, damping, swept-sphere settings,
//   never sleeping) and the same contact values: each raw object carries its collider's
//   material the way the engine's objects do, so Bullet's combine functions give every contact
//   point the friction and bounce the engine gives it. What the raw side leaves out is the
//   engine's own work: its layer filter on new pairs, the transform sync before the step, the
//   pose write-back after it, and the contact and trigger hooks.
// The program prints the ratio for the physics step (target: at most 1.05 at 500 racers), with
// its spread over the repetitions, and the whole frame against raw Bullet.
#include "bench/MedianReporter.h"
#include "game/Core/GameState.h"
#include "game/Racers/BotMechanic.h"
#include "game/Sandbox/SandboxRace.h"

#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>
#include "bench/EngineAgainstRaw.h"
#include "bench/RawBullet.h"
#include "engine/physics/detail/PhysicsWorld.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace roll;

namespace {

constexpr float kStep = 0.02f;
constexpr int kWarmUpFrames = 75;  // the race starts at 1 s
constexpr int kTimedFrames = 500;  // ends at 11.5 s, before the first racer can finish
const int kRacerCounts[] = {12, 100, 500};

// Reaches the decision steps, which the bot keeps to itself: a pointer to a member taken
// through a subclass is a pointer to the member of BotMechanic.
struct Decision : BotMechanic {
  static constexpr auto sense = &Decision::ObstacleSensorController;
  static constexpr auto senseGround = &Decision::GroundSensorController;
  static constexpr auto decide = &Decision::DecideInputs;
};

// The course loaded with a seed and `racers` racers in all, warmed up to just after the start,
// the loop stepping exactly one physics step a frame.
struct Course {
  FixedStepClock clock{kStep};
  PlayerLoop loop{clock};

  explicit Course(int racers) {
    ResetGameState();
    log::SetLevel(log::Level::Warn);
    Random::InitState(1);
    ContentLoader::Init(ROLL_CONTENT_DIR);
    Physics::LoadCollisionMatrix();
    ContentLoader::Get().LoadSceneFile("scenes/sandbox/course.json");
    race = FindObjectOfType<SandboxRace>();
    AddBots(racers - static_cast<int>(race->Racers().size()));
    loop.RunFrames(kWarmUpFrames);
  }
  ~Course() { ResetGameState(); }

  // Extra bots over the wide floors, 1.5 m apart, dropped from 2.5 m; they race from the drop.
  void AddBots(int count) {
    struct Stretch {
      float z0, z1, floor;
    };
    const Stretch stretches[] = {{-11, 23, 0}, {27, 41, -1}, {65, 71, -1}, {85, 145, -1}};
    ObjectTemplate* bot = ContentLoader::Get().LoadTemplate("templates/racers/bot.json");
    for (const Stretch& s : stretches)
      for (float z = s.z0; z <= s.z1 && count > 0; z += 1.5f)
        for (int column = 0; column < 8 && count > 0; ++column, --count)
          Instantiate(*bot, Vector3(-5.25f + 1.5f * static_cast<float>(column), s.floor + 2.5f, z),
                      Quaternion::identity());
  }

  SandboxRace* race = nullptr;
};

// The damping the engine gives Bullet for a drag: one step divides the speed by 1 + drag·dt.
float Damping(float drag) { return drag <= 0 ? 0 : 1.0f - std::pow(1.0f / (1.0f + drag * kStep), 1.0f / kStep); }

// The velocities of every body of the course before each of `kTimedFrames` whole frames of
// the race, bodies in the order of FindObjectsOfType<Rigidbody>() on a fresh course.
struct Recording {
  struct Velocities {
    Vector3 linear, angular;
  };
  std::vector<std::vector<Velocities>> frames;

  static const Recording& Of(int racers) {
    static std::map<int, Recording> cache;
    auto it = cache.find(racers);
    if (it != cache.end()) return it->second;
    Recording& r = cache[racers];
    Course course(racers);
    const std::vector<Rigidbody*> bodies = FindObjectsOfType<Rigidbody>();
    for (int i = 0; i < kTimedFrames; ++i) {
      auto& frame = r.frames.emplace_back();
      for (Rigidbody* b : bodies) frame.push_back({b->velocity(), b->angularVelocity()});
      course.loop.RunFrame();
    }
    return r;
  }
};

// Raw Bullet with the course's colliders as they are at one moment: static colliders (floors,
// walls, blocks, tiles, trigger volumes) as collision objects, racers as dynamic bodies with
// the engine's mass, damping, friction, bounce and swept-sphere settings. Before each step the
// racers take the engine's poses and the recorded velocities.
class RawCourse {
public:
  void Build() {
    std::map<const Rigidbody*, std::size_t> index;
    for (Rigidbody* b : FindObjectsOfType<Rigidbody>()) index.emplace(b, index.size());
    Physics::ForEachCollider([&](Collider& c, const ColliderShape& s) {
      if (s.kind != ColliderShapeKind::Sphere && s.kind != ColliderShapeKind::Box) return;
      Rigidbody* body = c.attachedRigidbody();
      btCollisionShape* shape = world_.Own(MakeShape(s));
      const btTransform pose(Bt(s.rotation), Bt(s.position));
      const PhysicMaterial& m = c.sharedMaterial();
      const float friction = m.dynamicFriction;
      const float bounce = m.bounciness;
      const int noResponse = c.isTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
      if (body && !body->isKinematic()) {
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(body->mass(), inertia);
        btRigidBody::btRigidBodyConstructionInfo info(body->mass(), nullptr, shape, inertia);
        info.m_startWorldTransform = pose;
        info.m_friction = friction;
        info.m_restitution = bounce;
        info.m_rollingFriction = m.rollingFriction;
        auto rb = std::make_unique<btRigidBody>(info);
        rb->setDamping(Damping(body->drag()), Damping(body->angularDrag()));
        rb->setActivationState(DISABLE_DEACTIVATION);
        rb->setCcdSweptSphereRadius(0.9f * s.radius);
        rb->setCcdMotionThreshold(0.5f * s.radius);
        rb->setCollisionFlags(rb->getCollisionFlags() | noResponse);
        rb->setUserIndex2(MaterialWord(m));
        racers_.push_back({world_.AddBody(std::move(rb)), index.at(body), &c});
        return;
      }
      auto obj = std::make_unique<btCollisionObject>();
      obj->setCollisionShape(shape);
      obj->setWorldTransform(pose);
      obj->setFriction(friction);
      obj->setRestitution(bounce);
      obj->setRollingFriction(m.rollingFriction);
      obj->setCollisionFlags(obj->getCollisionFlags() | noResponse);
      obj->setUserIndex2(MaterialWord(m));
      world_.AddStatic(std::move(obj));
    });
  }

  // The engine's bodies as they are now, with the frame's velocities: both worlds then step
  // from the same state, and the raw one never drifts away from the engine's race.
  void Replay(const std::vector<Recording::Velocities>& frame) {
    for (const Racer& r : racers_) {
      const ColliderShape s = r.collider->worldShape();
      r.body->setWorldTransform(btTransform(Bt(s.rotation), Bt(s.position)));
      r.body->setInterpolationWorldTransform(r.body->getWorldTransform());
      r.body->setLinearVelocity(Bt(frame[r.index].linear));
      r.body->setAngularVelocity(Bt(frame[r.index].angular));
    }
  }
  void Step() { world_.Step(kStep); }

  std::size_t objectCount() const { return world_.objectCount(); }
  std::size_t bodyCount() const { return racers_.size(); }

private:
  // The engine's flag word with the material's combine modes: the engine's combine functions,
  // which Bullet calls for every contact point of any world, then combine the raw object's
  // friction and bounce as the engine's own.
  static int MaterialWord(const PhysicMaterial& m) {
    namespace f = phys::flags;
    return f::kOurs | (static_cast<int>(m.frictionCombine) << f::kFrictionModeShift) |
           (static_cast<int>(m.bounceCombine) << f::kBounceModeShift);
  }

  struct Racer {
    btRigidBody* body;
    std::size_t index;
    Collider* collider;
  };
  RawBulletWorld world_;
  std::vector<Racer> racers_;
};

enum class Place { OpenTrack, FacingBlock, InThePack };

void BotDecision(benchmark::State& state, Place place) {
  Course course(9);
  BotMechanic* bot = nullptr;
  for (const auto& racer : course.race->Racers())
    if (auto* b = dynamic_cast<BotMechanic*>(racer.get())) bot = b;
  // Open track: the landing after the gap, empty at this moment. Facing a block: 3.5 m before
  // the first block, across the track's middle, so that every obstacle ray hits it.
  if (place != Place::InThePack) {
    bot->myBody->SetPosition(place == Place::OpenTrack ? Vector3(0, -0.5f, 34) : Vector3(0, 0.5f, 9));
    bot->myBody->SetRotation(Quaternion::identity());
    Physics::SyncTransforms();
  }
  for (auto _ : state) {
    (bot->*Decision::sense)();
    (bot->*Decision::senseGround)();
    (bot->*Decision::decide)();
    benchmark::ClobberMemory();
  }
}

void CourseFrame(benchmark::State& state, int racers) {
  Course course(racers);
  for (auto _ : state) course.loop.RunFrame();
}

void CoursePhysicsStep(benchmark::State& state, int racers) {
  const Recording& recording = Recording::Of(racers);
  Course course(racers);
  RawCourse raw;
  raw.Build();
  state.counters["objects"] = static_cast<double>(raw.objectCount());
  state.counters["bodies"] = static_cast<double>(raw.bodyCount());
  const std::vector<Rigidbody*> bodies = FindObjectsOfType<Rigidbody>();
  std::size_t i = 0;
  EngineAgainstRaw timer;
  for (auto _ : state) {
    const auto& frame = recording.frames[i++ % recording.frames.size()];
    for (std::size_t k = 0; k < bodies.size(); ++k) {
      bodies[k]->SetVelocity(frame[k].linear);
      bodies[k]->SetAngularVelocity(frame[k].angular);
    }
    raw.Replay(frame);
    timer.Step(
        state, [] { Physics::Simulate(kStep); }, [&] { raw.Step(); });
  }
  timer.Report(state);
}

// Reaches the ground check, which the racer keeps to itself.
struct Ground : GameMechanic {
  static constexpr auto check = &Ground::CheckerGround;
};

void GroundCheck(benchmark::State& state, bool baseline) {
  Course course(9);
  std::vector<GameMechanic*> racers;
  for (const auto& racer : course.race->Racers()) racers.push_back(racer.get());
  const LayerMask ground{1u << Layers::NameToLayer("Ground")};
  for (auto _ : state) {
    for (GameMechanic* r : racers) {
      if (baseline)
        benchmark::DoNotOptimize(Physics::Raycast(r->transform()->position(), Vector3::down(), 0.8f, ground));
      else
        (r->*Ground::check)();
    }
    benchmark::ClobberMemory();
  }
}

constexpr int kRepetitions = 5;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  auto repeated = [](benchmark::internal::Benchmark* b) {
    MedianReporter::WithSpread(b)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
  };
  const std::pair<const char*, Place> places[] = {
      {"OpenTrack", Place::OpenTrack}, {"FacingBlock", Place::FacingBlock}, {"InThePack", Place::InThePack}};
  for (auto [name, place] : places)
    repeated(benchmark::RegisterBenchmark((std::string("BotDecision/") + name).c_str(), BotDecision, place));
  repeated(benchmark::RegisterBenchmark("GroundCheck/Racers", GroundCheck, false));
  repeated(benchmark::RegisterBenchmark("GroundCheck/RayBaseline", GroundCheck, true));
  for (int n : kRacerCounts) {
    // A fixed number of frames, so that every repetition covers the same stretch of the race.
    const std::string suffix = "/" + std::to_string(n);
    repeated(benchmark::RegisterBenchmark(("CourseFrame" + suffix).c_str(), CourseFrame, n)->Iterations(kTimedFrames));
    repeated(benchmark::RegisterBenchmark(("CoursePhysicsStep" + suffix).c_str(), CoursePhysicsStep, n)
                 ->UseManualTime()
                 ->Iterations(kTimedFrames));
  }
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  for (auto [name, place] : places) {
    const std::string bench = std::string("BotDecision/") + name;
    const double us = reporter.Median(bench);
    if (us > 0)
      std::printf("bot decision, %s: %.2f us (runs %.2f-%.2f; target 3 us: %s)\n", name, us,
                  reporter.Time(bench, "min"), reporter.Time(bench, "max"), us <= 3 ? "met" : "MISSED");
  }
  const double ground = reporter.Median("GroundCheck/Racers");
  const double rays = reporter.Median("GroundCheck/RayBaseline");
  if (ground > 0 && rays > 0)
    std::printf("ground check of the 9 racers: %.2f us, 9 rays %.2f us, ratio %.2f\n", ground, rays, ground / rays);
  for (int n : kRacerCounts) {
    const std::string suffix = "/" + std::to_string(n);
    const std::string step = "CoursePhysicsStep" + suffix;
    const double frame = reporter.Median("CourseFrame" + suffix);
    const double physics = reporter.Median(step);
    const double raw = reporter.Counter(step, "median", "raw_us");
    const double ratio = reporter.Counter(step, "median", "ratio");
    if (physics > 0 && raw > 0)
      std::printf(
          "course, %d racers: physics step %.1f us, raw Bullet %.1f us, ratio %.3f (runs %.3f-%.3f; target 1.05: %s)\n",
          n, physics, raw, ratio, reporter.Counter(step, "min", "ratio"), reporter.Counter(step, "max", "ratio"),
          ratio <= 1.05 ? "met" : "MISSED");
    if (frame > 0 && raw > 0)
      std::printf("course, %d racers: whole frame with the racers' logic %.1f us, ratio to raw Bullet %.2f\n", n, frame,
                  frame / raw);
  }
  benchmark::Shutdown();
  return 0;
}

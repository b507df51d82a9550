// race_soak: seeded headless races, one after another in one process, each checked frame by
// frame for what must hold in every race:
//   - every racer finishes, or is still on the course when the race ends (accounted for);
//   - no racer leaves the course without being sent back: nobody falls below the kill layer
//     that catches the fallen, and no position goes non-finite;
//   - places count 1, 2, 3… in finishing order and the times never decrease with the place.
// Built with the sanitizers (`make soak`) it also finds memory faults and leaks.
//
//   race_soak [--races N] [--first-seed S] [--verbose]
//
// The player's racer is steered by random key presses drawn from the race's seed, so its code
// runs too. Exit 0 when every race held, 1 otherwise (each broken race is named with its seed).
#include "game/Racers/GameMechanic.h"
#include "game/Sandbox/SandboxRace.h"

#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Collider.h"
#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace roll;

namespace {

constexpr int kFramesPerSecond = 60;

// The race as the soak sees it. Today the races run on the sandbox course and its
// `SandboxRace`; to soak the game's own race scene, give `OpenRace` a view over its race
// manager (build index 3) instead. Nothing else here depends on the sandbox.
struct RaceView {
  struct Finish {
    std::string name;
    int place = 0;
    float time = 0;
  };
  /// Loads the race's scene; false when it holds no race.
  virtual bool Open() = 0;
  /// Every racer of the race, finished or not.
  virtual std::vector<Ref<GameMechanic>> Racers() const = 0;
  virtual std::vector<Finish> Finishes() const = 0;
  virtual bool Over() const = 0;
  /// Seconds of game time after which a race that is not over counts as hung.
  virtual float TimeLimit() const = 0;
  virtual ~RaceView() = default;
};

class SandboxCourse final : public RaceView {
public:
  bool Open() override {
    ContentLoader::Get().LoadSceneFile("scenes/sandbox/course.json");
    race_ = FindObjectOfType<SandboxRace>();
    return race_ != nullptr;
  }
  std::vector<Ref<GameMechanic>> Racers() const override { return race_->Racers(); }
  std::vector<Finish> Finishes() const override {
    std::vector<Finish> out;
    for (const auto& f : race_->Finishes()) out.push_back({f.name, f.place, f.time});
    return out;
  }
  bool Over() const override { return race_->Over(); }
  float TimeLimit() const override { return race_->startDelay + race_->raceTimeout + 5; }

private:
  Ref<SandboxRace> race_;
};

std::unique_ptr<RaceView> OpenRace() { return std::make_unique<SandboxCourse>(); }

struct Totals {
  int races = 0;
  int broken = 0;
  int finishes = 0;
  int playerFinishes = 0;
  int unfinished = 0;
  int respawns = 0;
};

void Clean() {
  World::Get().Reset();
  Time::Reset();
  Physics::Reset();
  Tweens::Reset();
  Input::Reset();
}

// The lowest point a racer on the course can reach: the bottom of the lowest collider on a
// kill layer, which catches whatever falls off. Below it a racer has left the course.
float LowestKillBottom() {
  const int kill = LayerMask::NameToLayer("Kill");
  float lowest = std::numeric_limits<float>::infinity();
  Physics::ForEachCollider([&](Collider& c, const ColliderShape& s) {
    if (c.gameObject()->layer() != kill) return;
    float half = s.kind == ColliderShapeKind::Box ? 0.5f * std::abs(s.size.y) : s.radius + 0.5f * s.height;
    lowest = std::min(lowest, s.position.y - half);
  });
  return lowest;
}

// Random presses of the steering keys for the whole race, from the race's seed: mostly
// forward, so that the player races too, with turns and now and then a brake.
void ScriptPlayer(ScriptedInputSource& script, std::uint32_t seed, int frames) {
  std::mt19937 random(seed ^ 0x9e3779b9u);
  const KeyCode keys[] = {KeyCode::W, KeyCode::W, KeyCode::W, KeyCode::A, KeyCode::D, KeyCode::S};
  std::uniform_int_distribution<int> key(0, 5), gap(1, 20), hold(2, 40);
  for (int frame = 1 + gap(random); frame < frames; frame += gap(random)) {
    KeyCode k = keys[key(random)];
    int length = hold(random);
    script.KeyDown(frame, k);
    script.KeyUp(frame + length, k);
    frame += length;
  }
}

// Runs one race; prints and counts every broken rule. True when all held.
bool SoakRace(std::uint32_t seed, bool verbose, Totals& totals) {
  Clean();
  ContentLoader::Init(ROLL_CONTENT_DIR);
  Physics::LoadCollisionMatrix();
  Random::InitState(seed);
  std::vector<std::string> faults;
  auto fault = [&](std::string text) {
    if (faults.size() < 10) faults.push_back(std::move(text));
  };

  auto race = OpenRace();
  ScriptedInputSource script;
  Input::SetSource(&script);
  int respawns = 0;
  if (!race->Open()) {
    fault("the scene holds no race");
  } else {
    const int frameLimit = static_cast<int>(race->TimeLimit() * kFramesPerSecond);
    ScriptPlayer(script, seed, frameLimit);
    const float floor = LowestKillBottom();
    if (!std::isfinite(floor)) fault("the course has no kill layer to catch fallen racers");

    const std::vector<Ref<GameMechanic>> racers = race->Racers();
    if (racers.empty()) fault("the race has no racers");
    std::vector<Vector3> last(racers.size());
    for (std::size_t i = 0; i < racers.size(); ++i)
      if (racers[i]) last[i] = racers[i]->transform()->position();

    FixedStepClock clock;
    PlayerLoop loop(clock);
    int frame = 0;
    for (; frame < frameLimit && !race->Over() && faults.empty(); ++frame) {
      loop.RunFrame();
      for (std::size_t i = 0; i < racers.size(); ++i) {
        const Ref<GameMechanic>& r = racers[i];
        if (!r) {
          fault("racer " + std::to_string(i) + " was destroyed during the race");
          continue;
        }
        const Vector3 p = r->transform()->position();
        const std::string name = r->gameObject()->name();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
          fault(name + " has a non-finite position at frame " + std::to_string(frame));
        } else if (p.y < floor) {
          fault(name + " left the course without a respawn at frame " + std::to_string(frame) + ": y = " +
                std::to_string(p.y) + ", below the kill layer's bottom at " + std::to_string(floor));
        }
        // A jump of more than a few metres in one frame is a respawn (or a fault that moves
        // racers by hand); it must land on the course, which the check above sees next frame.
        if ((p - last[i]).magnitude() > 3.0f) ++respawns;
        last[i] = p;
      }
    }
    if (faults.empty() && !race->Over()) fault("the race was not over after " + std::to_string(frame) + " frames");

    const auto finishes = race->Finishes();
    for (std::size_t i = 0; i < finishes.size(); ++i) {
      const auto& f = finishes[i];
      if (f.place != static_cast<int>(i) + 1) fault(f.name + " is listed " + std::to_string(i + 1) + " but has place " +
                                                    std::to_string(f.place));
      if (!(f.time > 0) || !std::isfinite(f.time)) fault(f.name + " finished at time " + std::to_string(f.time));
      if (i > 0 && f.time < finishes[i - 1].time)
        fault(f.name + " in place " + std::to_string(f.place) + " has a smaller time than the place before it");
    }
    int unfinished = 0;
    for (const auto& r : racers) {
      if (!r) continue;
      bool listed = false;
      for (const auto& f : finishes) listed = listed || f.name == r->gameObject()->name();
      if (listed != (r->FinishRacePosition() != -1))
        fault(r->gameObject()->name() + (listed ? " is listed as finished but is still racing"
                                                 : " has finished but is not listed"));
      if (!listed) ++unfinished;
    }
    if (static_cast<int>(finishes.size()) + unfinished != static_cast<int>(racers.size()))
      fault("racers unaccounted for: " + std::to_string(racers.size()) + " racers, " +
            std::to_string(finishes.size()) + " finished, " + std::to_string(unfinished) + " still racing");

    totals.finishes += static_cast<int>(finishes.size());
    totals.unfinished += unfinished;
    for (const auto& f : finishes)
      if (racers.front() && f.name == racers.front()->gameObject()->name()) ++totals.playerFinishes;
    if (verbose)
      std::printf("seed %u: %d frames, %zu of %zu finished, %d respawns, the player at z = %.1f\n", seed, frame,
                  finishes.size(), racers.size(), respawns,
                  racers.front() ? racers.front()->transform()->position().z : 0.0f);
  }
  totals.respawns += respawns;
  ++totals.races;
  Clean();
  Input::SetSource(nullptr);
  ContentLoader::Shutdown();
  if (faults.empty()) return true;
  ++totals.broken;
  for (const auto& f : faults) std::printf("race seed %u: %s\n", seed, f.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  int races = 20;
  std::uint32_t firstSeed = 1;
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--races" && i + 1 < argc) {
      races = std::atoi(argv[++i]);
    } else if (arg == "--first-seed" && i + 1 < argc) {
      firstSeed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (arg == "--verbose") {
      verbose = true;
    } else {
      std::fprintf(stderr, "usage: race_soak [--races N] [--first-seed S] [--verbose]\n");
      return 2;
    }
  }
  log::SetLevel(log::Level::Warn);
  Totals totals;
  for (int i = 0; i < races; ++i) SoakRace(firstSeed + static_cast<std::uint32_t>(i), verbose, totals);
  std::printf(
      "race soak: %d races (seeds %u to %u), %d broken; %d finishes (%d by the player), %d racers still racing at "
      "the end, %d respawns\n",
      totals.races, firstSeed, firstSeed + static_cast<std::uint32_t>(races) - 1, totals.broken, totals.finishes,
      totals.playerFinishes, totals.unfinished, totals.respawns);
  return totals.broken == 0 ? 0 : 1;
}

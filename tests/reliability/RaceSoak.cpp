// race_soak: seeded headless races, one after another in one process, each checked frame by
// frame for what must hold in every race:
//   - every racer finishes, is still on the course when the race ends, or is taken off it by
//     the last racer's clock (accounted for);
//   - no racer leaves the course without being sent back: nobody falls below the kill layer
//     that catches the fallen, and no position goes non-finite;
//   - places count 1, 2, 3… in finishing order and the times never decrease with the place.
// Built with the sanitizers (`make soak`) it also finds memory faults and leaks.
//
//   race_soak [--races N] [--first-seed S] [--scene race|sandbox] [--verbose]
//
// `race` (the default) plays the game's race scene with the player on the autopilot, the seed
// choosing the world; `sandbox` races the sandbox course, the player steered by random key
// presses drawn from the seed. Exit 0 when every race held, 1 otherwise (each broken race is
// named with its seed).
#include "game/Core/GameState.h"
#include "game/Progress/LevelsSO.h"
#include "game/Race/RaceManager.h"
#include "game/Race/RaceRunner.h"
#include "game/Race/StuckRescue.h"
#include "game/Racers/GameMechanic.h"
#include "game/Sandbox/SandboxRace.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/JsonSceneSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace roll;

namespace {

constexpr int kFramesPerSecond = 60;

// A race as the soak sees it: it runs one seeded race to its end, calling `onFrame` after
// every frame with the racers, and tells how it ended. Two kinds: the game's race scene
// (build index 3, its race manager, the player on the autopilot, as `rollrace --headless
// --race` plays it) and the sandbox course with its `SandboxRace`.
struct RaceView {
  struct Finish {
    std::string name;
    int place = 0;
    float time = 0;
  };
  struct Outcome {
    /// Every racer of the race, finished or not.
    std::vector<Ref<GameMechanic>> racers;
    std::vector<Finish> finishes;
    /// Racers that did not finish, by place after the finishers (the race scene ranks them).
    int unfinished = 0;
    /// Places of every racer in the race's final ranking, finishers first; empty when the race
    /// does not rank the others.
    std::vector<int> places;
    bool over = false;
    bool timedOut = false;
    int frames = 0;
    /// Respawns as the racers' own respawn components counted them; -1 when unknown.
    int respawns = -1;
    /// Of those, the rescues of racers stuck on the course: a rescue close to the checkpoint
    /// is no jump the frame check could see.
    int rescues = 0;
    /// Racers taken off the course by the last racer's clock: they have a place, but no
    /// finishing time, and count among the unfinished.
    int clockedOff = 0;
  };
  using FrameCheck = std::function<void(const std::vector<Ref<GameMechanic>>& racers, int frame)>;
  virtual Outcome Run(std::uint32_t seed, const FrameCheck& onFrame) = 0;
  virtual ~RaceView() = default;
};

class SandboxCourse final : public RaceView {
public:
  Outcome Run(std::uint32_t seed, const FrameCheck& onFrame) override {
    Outcome out;
    ScriptedInputSource script;
    Input::SetSource(&script);
    struct Uninstall {
      ~Uninstall() { Input::SetSource(nullptr); }
    } uninstall;
    ContentLoader::Get().LoadSceneFile("scenes/sandbox/course.json");
    auto* race = FindObjectOfType<SandboxRace>();
    if (!race) return out;
    const int frameLimit = static_cast<int>((race->startDelay + race->raceTimeout + 5) * kFramesPerSecond);
    ScriptPlayer(script, seed, frameLimit);
    FixedStepClock clock;
    PlayerLoop loop(clock);
    for (; out.frames < frameLimit && !race->Over(); ++out.frames) {
      loop.RunFrame();
      onFrame(race->Racers(), out.frames);
    }
    out.racers = race->Racers();
    for (const auto& f : race->Finishes()) out.finishes.push_back({f.name, f.place, f.time});
    out.unfinished = static_cast<int>(out.racers.size() - out.finishes.size());
    out.over = race->Over();
    out.timedOut = out.unfinished > 0;
    return out;
  }

private:
  // Random presses of the steering keys for the whole race: mostly forward, so that the
  // player races too, with turns and now and then a brake.
  static void ScriptPlayer(ScriptedInputSource& script, std::uint32_t seed, int frames) {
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
};

class RaceScene final : public RaceView {
public:
  Outcome Run(std::uint32_t seed, const FrameCheck& onFrame) override {
    Outcome out;
    auto store = KeyValueStore::OpenInMemory();  // every race from a fresh player
    Prefs::Use(store.get());
    JsonSceneSource scenes(ROLL_CONTENT_DIR);
    SceneManager::SetSource(&scenes);
    ScriptedInputSource script;
    Input::SetSource(&script);
    FixedStepClock clock;
    PlayerLoop loop(clock);
    // Undone however the run ends (a content error throws out of it).
    struct Uninstall {
      ~Uninstall() {
        Input::SetSource(nullptr);
        SceneManager::Reset();
        SceneManager::SetSource(nullptr);
        Prefs::Use(nullptr);
      }
    } uninstall;

    // The seed picks the world too, so that a soak races them all.
    auto* levels = ContentLoader::Get().LoadAsset<LevelsSO>("assets/levels.json");
    const auto worlds = static_cast<std::uint32_t>(std::max<std::size_t>(1, levels->levels.size()));
    RaceRunner::Settings settings;
    settings.seed = seed;
    settings.world = 1 + static_cast<int>(seed % worlds);
    settings.beforeFrame = [&] {
      if (out.frames > 0)
        if (RaceManager* manager = RaceManager::instance()) onFrame(manager->Racers(), out.frames);
      ++out.frames;
      return true;
    };
    const RaceResult result = RaceRunner::Run(settings, loop);
    if (RaceManager* manager = RaceManager::instance()) {
      onFrame(manager->Racers(), out.frames);
      out.racers = manager->Racers();
      for (const auto& r : out.racers)
        if (r && r->FinishRacePosition() != -1 &&
            manager->FinishedRacers()[static_cast<std::size_t>(r->FinishRacePosition())].Unfinished())
          ++out.clockedOff;
      for (const auto& r : out.racers)
        if (r)
          for (const StuckRescue* rescue : r->gameObject()->GetComponentsInChildren<StuckRescue>())
            out.rescues += rescue->RescueCount();
    }
    out.respawns = 0;
    for (const RacerResult& r : result.racers) {
      out.respawns += r.respawns;
      out.places.push_back(r.position);
      if (r.time)
        out.finishes.push_back({r.name, r.position, *r.time});
      else
        ++out.unfinished;
    }
    out.timedOut = result.timedOut;
    out.over = true;
    return out;
  }
};

struct Totals {
  int races = 0;
  int broken = 0;
  int finishes = 0;
  int unfinished = 0;
  int timedOut = 0;
  int respawns = 0;
};

void Clean() { ResetGameState(); }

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

// Runs one race; prints and counts every broken rule. True when all held.
bool SoakRace(RaceView& view, std::uint32_t seed, bool verbose, Totals& totals) {
  Clean();
  ContentLoader::Init(ROLL_CONTENT_DIR);
  Physics::LoadCollisionMatrix();
  Random::InitState(seed);
  std::vector<std::string> faults;
  auto fault = [&](std::string text) {
    if (faults.size() < 10) faults.push_back(std::move(text));
  };

  float floor = std::numeric_limits<float>::quiet_NaN();
  // By racer, not by index: the race manager keeps its racers in ranking order.
  std::map<const GameMechanic*, Vector3> last;
  int respawns = 0;
  auto check = [&](const std::vector<Ref<GameMechanic>>& racers, int frame) {
    if (racers.empty()) return;
    if (std::isnan(floor)) {  // the course is in place once the racers are
      floor = LowestKillBottom();
      if (!std::isfinite(floor)) fault("the course has no kill layer to catch fallen racers");
    }
    for (std::size_t i = 0; i < racers.size(); ++i) {
      const Ref<GameMechanic>& r = racers[i];
      if (!r) {
        fault("racer " + std::to_string(i) + " was destroyed during the race, at frame " + std::to_string(frame));
        continue;
      }
      const Vector3 p = r->transform()->position();
      const std::string name = r->gameObject()->name();
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
        fault(name + " has a non-finite position at frame " + std::to_string(frame));
      } else if (p.y < floor) {
        fault(name + " left the course without a respawn at frame " + std::to_string(frame) +
              ": y = " + std::to_string(p.y) + ", below the kill layer's bottom at " + std::to_string(floor));
      }
      // A jump of more than a few metres in one frame is a respawn; it must land on the
      // course, which the check above sees at the next frame.
      auto seen = last.find(r.get());
      if (seen != last.end() && (p - seen->second).magnitude() > 3.0f) ++respawns;
      last[r.get()] = p;
    }
  };

  RaceView::Outcome out;
  try {
    out = view.Run(seed, check);
  } catch (const ContentError& e) {
    fault(std::string("the race could not run: ") + e.what());
  }
  if (faults.empty()) {
    if (out.racers.empty()) fault("the race had no racers");
    if (!out.over) fault("the race was not over after " + std::to_string(out.frames) + " frames");
    for (std::size_t i = 0; i < out.finishes.size(); ++i) {
      const auto& f = out.finishes[i];
      if (f.place != static_cast<int>(i) + 1)
        fault(f.name + " finished " + std::to_string(i + 1) + ". but has place " + std::to_string(f.place));
      if (!(f.time > 0) || !std::isfinite(f.time)) fault(f.name + " finished at time " + std::to_string(f.time));
      if (i > 0 && f.time < out.finishes[i - 1].time)
        fault(f.name + " in place " + std::to_string(f.place) + " has a smaller time than the place before it");
    }
    if (!out.places.empty()) {
      for (std::size_t i = 0; i < out.places.size(); ++i)
        if (out.places[i] != static_cast<int>(i) + 1)
          fault("the ranking's place " + std::to_string(i + 1) + " reads " + std::to_string(out.places[i]));
    }
    // Accounted for: every racer is listed once, as finished exactly when it has finished.
    int finishedRacers = 0;
    for (const auto& r : out.racers) finishedRacers += r && r->FinishRacePosition() != -1 ? 1 : 0;
    if (finishedRacers - out.clockedOff != static_cast<int>(out.finishes.size()))
      fault(std::to_string(finishedRacers) + " racers have finished but " + std::to_string(out.finishes.size()) +
            " finishes are listed");
    if (static_cast<int>(out.finishes.size()) + out.unfinished != static_cast<int>(out.racers.size()))
      fault("racers unaccounted for: " + std::to_string(out.racers.size()) + " racers, " +
            std::to_string(out.finishes.size()) + " finished, " + std::to_string(out.unfinished) + " still racing");
    if (out.respawns >= 0 && (respawns > out.respawns || out.respawns > respawns + out.rescues))
      fault("the racers counted " + std::to_string(out.respawns) + " respawns (" + std::to_string(out.rescues) +
            " of them rescues), but " + std::to_string(respawns) + " were seen");
    totals.finishes += static_cast<int>(out.finishes.size());
    totals.unfinished += out.unfinished;
    totals.timedOut += out.timedOut ? 1 : 0;
    if (verbose)
      std::printf("seed %u: %d frames, %zu of %zu finished, %d respawns seen (%d counted by the racers)\n", seed,
                  out.frames, out.finishes.size(), out.racers.size(), respawns, out.respawns);
  }
  totals.respawns += respawns;
  ++totals.races;
  Clean();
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
  std::string scene = "race";
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--races" && i + 1 < argc) {
      races = std::atoi(argv[++i]);
    } else if (arg == "--first-seed" && i + 1 < argc) {
      firstSeed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (arg == "--scene" && i + 1 < argc &&
               (std::string(argv[i + 1]) == "race" || std::string(argv[i + 1]) == "sandbox")) {
      scene = argv[++i];
    } else if (arg == "--verbose") {
      verbose = true;
    } else {
      std::fprintf(stderr, "usage: race_soak [--races N] [--first-seed S] [--scene race|sandbox] [--verbose]\n");
      return 2;
    }
  }
  log::SetLevel(log::Level::Warn);
  std::unique_ptr<RaceView> view;
  if (scene == "race")
    view = std::make_unique<RaceScene>();
  else
    view = std::make_unique<SandboxCourse>();
  Totals totals;
  for (int i = 0; i < races; ++i) SoakRace(*view, firstSeed + static_cast<std::uint32_t>(i), verbose, totals);
  std::printf(
      "race soak: %d races (seeds %u to %u), %d broken; %d finishes, %d racers still racing at the end (%d races "
      "timed out), %d respawns\n",
      totals.races, firstSeed, firstSeed + static_cast<std::uint32_t>(races) - 1, totals.broken, totals.finishes,
      totals.unfinished, totals.timedOut, totals.respawns);
  return totals.broken == 0 ? 0 : 1;
}

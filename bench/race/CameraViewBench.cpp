// What the race camera shows of the player's ball, over whole races of each world with the
// player on the autopilot, drawn into a real window (Xvfb, a desktop, or SDL's offscreen driver).
//
// CameraView/WorldN: `--races` races (default 200) of world N, seeds 1, 2, 3, ... From the race
// start to the player's finish, every frame's camera heading is compared with the course's
// direction there (the course guide's), and every `--every`-th frame (default 6) is drawn twice
// with the player's ball in two key colours, the other racers left out, and read back. Reports,
// per world:
//   hidden_pct   share of the sampled frames in which the ball's centre is outside the view or
//                less than half of the pixel there is the ball's (scenery, or the HUD, in front
//                of it; a faded surface lets most of it through); target at most 0.5 %;
//   heading_out  frames whose heading is more than 60 degrees off the course; target 0.
// Samples while the ball drops below the track (1.5 units under its checkpoint's spawn point,
// through a hole or off an edge) are counted apart, as `falling`.
// The window is upright, 360 x 640, as a phone is held; `--landscape` turns it to 640 x 360.
// `--dump=DIR` writes pictures of the first 40 frames in which the ball was hidden;
// `--autopilot=PATH` drives the player with another rig (templates/race/human_autopilot.json
// plays as a person would).
#include "game/Core/GameState.h"
#include "game/Race/CourseGuide.h"
#include "game/Race/PlayerFinder.h"
#include "game/Race/RaceManager.h"
#include "game/Race/RaceRunner.h"
#include "game/Race/Respawn.h"
#include "game/Racers/GameMechanic.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/JsonSceneSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/Prefs.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace roll;

namespace {

int gRaces = 200;
int gEvery = 6;
bool gLandscape = false;
/// Folder for pictures of the first frames in which the ball was hidden ("" for none).
std::string gDump;
/// Content path of the player's autopilot rig.
std::string gAutopilot = "templates/race/autopilot.json";
int gDumped = 0;
std::unique_ptr<Window> gWindow;

struct Tally {
  long long frames = 0;
  long long headingOut = 0;
  long long samples = 0;
  long long hidden = 0;
  long long outOfView = 0;
  long long falling = 0;
  float worstHeading = 0;
};

/// The player's ball drawn in one flat emitted colour, then as it was.
class KeyColour {
public:
  void Apply(GameMechanic& player, Color colour) {
    Restore();
    if (!player.visual) return;
    for (MeshRenderer* r : player.visual->GetComponentsInChildren<MeshRenderer>()) {
      Material* m = r->material();
      saved_.push_back({Ref<MeshRenderer>(r), m->color(), m->emission()});
      m->SetColor({0, 0, 0, 1});
      m->SetEmission(colour);
    }
  }
  void Restore() {
    for (const Saved& s : saved_)
      if (MeshRenderer* r = s.renderer.get()) {
        r->material()->SetColor(s.color);
        r->material()->SetEmission(s.emission);
      }
    saved_.clear();
  }

private:
  struct Saved {
    Ref<MeshRenderer> renderer;
    Color color, emission;
  };
  std::vector<Saved> saved_;
};

/// The drawn colour at a viewport point of the frame just drawn.
bool PixelAt(Vector3 viewport, int rgb[3]) {
  std::vector<std::uint8_t> rgba;
  int w = 0, h = 0;
  if (!Renderer::ReadPixels(rgba, w, h) || w <= 0 || h <= 0) return false;
  const int x = Mathf::Clamp(static_cast<int>(viewport.x * static_cast<float>(w)), 0, w - 1);
  const int y = Mathf::Clamp(static_cast<int>((1 - viewport.y) * static_cast<float>(h)), 0, h - 1);
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
  for (int c = 0; c < 3; ++c) rgb[c] = rgba[i + static_cast<std::size_t>(c)];
  return true;
}

/// Draws the present state twice, the ball magenta and then green, with the other racers left
/// out (only scenery counts), and tells whether the ball's centre is seen: the change between
/// the two pictures there is the share of the pixel that the ball gives, which a faded surface
/// in front of it lowers a little and anything solid takes away. At least half counts as seen.
bool BallSeen(const Camera& camera, const RaceManager& race, GameMechanic& player, Tally& tally) {
  const Vector3 v = camera.WorldToViewportPoint(player.transform()->position());
  if (v.z <= camera.nearClipPlane || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) {
    ++tally.outOfView;
    return false;
  }
  std::vector<Ref<GameObject>> hiddenRacers;
  for (const auto& racer : race.Racers())
    if (racer && racer.get() != &player && racer->visual && racer->visual->activeSelf()) {
      racer->visual->SetActive(false);
      hiddenRacers.emplace_back(racer->visual.get());
    }
  KeyColour key;
  int magenta[3] = {0, 0, 0}, green[3] = {0, 0, 0};
  key.Apply(player, {1, 0, 1, 1});
  Renderer::Render();
  const bool a = PixelAt(v, magenta);
  key.Apply(player, {0, 1, 0, 1});
  Renderer::Render();
  const bool b = PixelAt(v, green);
  key.Restore();
  for (const Ref<GameObject>& visual : hiddenRacers)
    if (visual) visual->SetActive(true);
  if (!a || !b) return false;
  const float share =
      static_cast<float>((magenta[0] - green[0]) + (green[1] - magenta[1]) + (magenta[2] - green[2])) / (3.0f * 255.0f);
  if (share < 0.5f && !gDump.empty())
    std::fprintf(stderr, "share %.2f at (%.3f, %.3f) magenta %d %d %d green %d %d %d\n", static_cast<double>(share),
                 static_cast<double>(v.x), static_cast<double>(v.y), magenta[0], magenta[1], magenta[2], green[0],
                 green[1], green[2]);
  return share >= 0.5f;
}

void RaceOnce(int world, std::uint32_t seed, Tally& tally) {
  ResetGameState();
  // The reset puts the screen back to its default; the window's is the one drawn.
  Screen::SetSize(gWindow->drawableWidth(), gWindow->drawableHeight());
  log::SetLevel(log::Level::Error);
  auto store = KeyValueStore::OpenInMemory();
  Prefs::Use(store.get());
  ContentLoader::Init(ROLL_CONTENT_DIR);
  Physics::LoadCollisionMatrix();
  JsonSceneSource scenes(ROLL_CONTENT_DIR);
  SceneManager::SetSource(&scenes);
  ScriptedInputSource script;
  Input::SetSource(&script);
  Random::InitState(seed);
  FixedStepClock clock;
  PlayerLoop loop(clock);

  long long frame = 0;
  RaceRunner::Settings settings;
  settings.seed = seed;
  settings.world = world;
  settings.autopilotTemplate = gAutopilot;
  // The loop itself draws nothing; a sample draws the state a frame left, before the next.
  Renderer::SetDrawing(false);
  settings.beforeFrame = [&] {
    RaceManager* race = RaceManager::instance();
    GameMechanic* player = race ? race->Player() : nullptr;
    Camera* camera = Camera::main();
    if (!race || !player || !camera || !race->RaceStarted() || player->FinishRacePosition() != -1) return true;
    ++tally.frames;
    const CourseGuide* guide = FindObjectOfType<CourseGuide>();
    const Vector3 course = guide ? guide->CourseForward() : Vector3::forward();
    const Vector3 f = camera->transform()->forward();
    const float off = Vector3::Angle(Vector3(f.x, 0, f.z), course);
    tally.worstHeading = Mathf::Max(tally.worstHeading, off);
    if (off > 60) ++tally.headingOut;
    if (frame++ % gEvery != 0) return true;
    // A ball dropping through a hole or off an edge is under the track, out of sight by nature;
    // those frames are counted apart.
    const auto* respawn = player->GetComponent<Respawn>();
    const Checkpoint* checkpoint = respawn ? respawn->CurrentCheckpoint() : nullptr;
    if (checkpoint && checkpoint->spawnLocation &&
        player->transform()->position().y < checkpoint->spawnLocation->position().y - 1.5f) {
      ++tally.falling;
      return true;
    }
    Renderer::SetDrawing(true);
    ++tally.samples;
    if (!BallSeen(*camera, *race, *player, tally)) {
      ++tally.hidden;
      if (!gDump.empty() && gDumped < 40) {
        KeyColour key;
        key.Apply(*player, {1, 0, 1, 1});
        Renderer::Render();
        key.Restore();
        Renderer::Screenshot(gDump + "/hidden_w" + std::to_string(world) + "_s" + std::to_string(seed) + "_f" +
                             std::to_string(frame) + ".png");
        ++gDumped;
      }
    }
    Renderer::SetDrawing(false);
    return true;
  };
  RaceRunner::Run(settings, loop);
  Renderer::SetDrawing(true);
  ResetGameState();
  ContentLoader::Shutdown();
  Prefs::Use(nullptr);
}

void CameraView(benchmark::State& state, int world) {
  if (!gWindow) {
    state.SkipWithError("no GL window can be opened here");
    return;
  }
  Tally tally;
  for (auto _ : state)
    for (int i = 1; i <= gRaces; ++i) RaceOnce(world, static_cast<std::uint32_t>(i), tally);
  const double samples = static_cast<double>(tally.samples);
  state.counters["races"] = gRaces;
  state.counters["frames"] = static_cast<double>(tally.frames);
  state.counters["samples"] = samples;
  state.counters["hidden_pct"] = samples > 0 ? 100.0 * static_cast<double>(tally.hidden) / samples : 0;
  state.counters["out_of_view"] = static_cast<double>(tally.outOfView);
  state.counters["falling"] = static_cast<double>(tally.falling);
  state.counters["heading_out"] = static_cast<double>(tally.headingOut);
  state.counters["worst_heading"] = tally.worstHeading;
  std::printf(
      "world %d: %d races, ball hidden in %.3f %% of %lld sampled frames (%lld outside the view; %lld "
      "more samples falling below the track; target 0.5 %%: %s), heading beyond 60 degrees in %lld of %lld "
      "frames (worst %.1f; target 0: %s)\n",
      world, gRaces, samples > 0 ? 100.0 * static_cast<double>(tally.hidden) / samples : 0.0, tally.samples,
      tally.outOfView, tally.falling,
      samples > 0 && 100.0 * static_cast<double>(tally.hidden) / samples <= 0.5 ? "met" : "MISSED", tally.headingOut,
      tally.frames, static_cast<double>(tally.worstHeading), tally.headingOut == 0 ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  // Our own flags first; the rest is Google Benchmark's.
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--races=", 8) == 0)
      gRaces = std::max(1, std::atoi(argv[i] + 8));
    else if (std::strncmp(argv[i], "--every=", 8) == 0)
      gEvery = std::max(1, std::atoi(argv[i] + 8));
    else if (std::strncmp(argv[i], "--autopilot=", 12) == 0)
      gAutopilot = argv[i] + 12;
    else if (std::strncmp(argv[i], "--dump=", 7) == 0)
      gDump = argv[i] + 7;
    else if (std::strcmp(argv[i], "--landscape") == 0)
      gLandscape = true;
    else
      rest.push_back(argv[i]);
  }
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());

  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowSettings window;
  window.title = "camera view";
  window.width = gLandscape ? 640 : 360;
  window.height = gLandscape ? 360 : 640;
  window.resizable = false;
  std::string error;
  gWindow = Window::Open(window, &error);
  if (gWindow && !Renderer::Init(*gWindow, &error)) gWindow.reset();
  if (!gWindow) std::fprintf(stderr, "camera_view_bench: %s\n", error.c_str());

  for (int world = 1; world <= 3; ++world)
    benchmark::RegisterBenchmark(("CameraView/World" + std::to_string(world)).c_str(), CameraView, world)
        ->Unit(benchmark::kSecond)
        ->Iterations(1);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (gWindow) Renderer::Shutdown();
  gWindow.reset();
  return 0;
}

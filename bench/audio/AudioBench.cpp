// Sound figures: what opening the mixer and getting every clip ready adds to the start-up (against
// the start-up to the boot scene without sound), streaming the music against decoding it whole,
// and the mixer's cost with 32 one-shots at once (a pack of racers hitting bouncers) against an
// idle mixer. SDL's "dummy" device mixes in real time like a sound card, without one.
#include "bench/MedianReporter.h"

#include "game/Audio/AmbianceMusicController.h"
#include "game/Core/GameState.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/JsonSceneSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/platform/social/LocalSocialPlatform.h"
#include "engine/storage/Prefs.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

using namespace roll;
namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

namespace {

const fs::path kContent = ROLL_CONTENT_DIR;

std::unique_ptr<SdlMixerAudioBackend> OpenMixer() {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  auto mixer = SdlMixerAudioBackend::Open(&error);
  if (!mixer) std::fprintf(stderr, "no dummy sound device: %s\n", error.c_str());
  return mixer;
}

/// Loads the boot scene as the game does at start-up: content, layers, the build table, scene 1
/// with its persistent services (the music player and the clips it lists among them).
void StartUpToBootScene() {
  ContentLoader::Init(kContent);
  Physics::LoadCollisionMatrix();
  JsonSceneSource scenes(kContent);
  SceneManager::SetSource(&scenes);
  Scene* boot = SceneManager::LoadSceneNow(1);
  if (!boot || !AmbianceMusicSystem::AmbianceMusicController::instance()) std::fprintf(stderr, "no boot scene\n");
  benchmark::DoNotOptimize(boot);
  ResetGameState();
  ContentLoader::Shutdown();
}

void StartUpWithoutSound(benchmark::State& state) {
  LocalSocialPlatform social;
  SocialPlatform::Use(&social);
  for (auto _ : state) StartUpToBootScene();
  SocialPlatform::Use(nullptr);
}

// The same start-up with the mixer opened first, so every clip the boot scene loads is handed
// to the decoding thread (or, for the music, opened as a stream) as it loads. The time is the
// game thread's; "decoded_ms" is when the last clip is ready to play.
void StartUpWithSound(benchmark::State& state) {
  LocalSocialPlatform social;
  SocialPlatform::Use(&social);
  for (auto _ : state) {
    const auto start = Steady::now();
    auto mixer = OpenMixer();
    if (!mixer) return state.SkipWithError("no dummy sound device");
    AudioSystem::SetBackend(mixer.get());
    StartUpToBootScene();
    // Every sound of the game, as the scenes met later load them.
    ContentLoader::Init(kContent);
    for (const auto& entry : fs::directory_iterator(kContent / "assets" / "audio"))
      ContentLoader::Get().LoadAsset<AudioClip>("assets/audio/" + entry.path().filename().string());
    const auto loaded = Steady::now();
    mixer->WaitForDecodes();
    const auto decoded = Steady::now();
    ContentLoader::Shutdown();
    AudioSystem::SetBackend(nullptr);
    mixer.reset();
    state.SetIterationTime(std::chrono::duration<double>(loaded - start).count());
    state.counters["decoded_ms"] = std::chrono::duration<double, std::milli>(decoded - start).count();
  }
  SocialPlatform::Use(nullptr);
}

void MusicOpenedAsStream(benchmark::State& state) {
  auto mixer = OpenMixer();
  if (!mixer) return state.SkipWithError("no dummy sound device");
  const std::string file = (kContent / "audio" / "race_music.ogg").string();
  for (auto _ : state) {
    Mix_Music* m = Mix_LoadMUS(file.c_str());
    benchmark::DoNotOptimize(m);
    Mix_FreeMusic(m);
  }
}

void MusicDecodedWhole(benchmark::State& state) {
  auto mixer = OpenMixer();
  if (!mixer) return state.SkipWithError("no dummy sound device");
  const std::string file = (kContent / "audio" / "race_music.ogg").string();
  for (auto _ : state) {
    Mix_Chunk* c = Mix_LoadWAV(file.c_str());
    benchmark::DoNotOptimize(c);
    state.counters["MB"] = c ? c->alen / 1e6 : 0;
    Mix_FreeChunk(c);
  }
}

// The mixer callback's own time: SDL_mixer calls the music hook first and the post-mix hook
// last in every callback, so the time between them is the mixing of the channels.
std::atomic<std::int64_t> gMixStart{0};
std::atomic<std::int64_t> gMixTotal{0};
std::atomic<std::int64_t> gMixMax{0};
std::atomic<int> gCallbacks{0};

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now().time_since_epoch()).count();
}
void MixBegins(void*, Uint8*, int) { gMixStart = NowNs(); }
void MixEnds(void*, Uint8*, int) {
  const std::int64_t took = NowNs() - gMixStart;
  gMixTotal += took;
  if (took > gMixMax) gMixMax = took;
  ++gCallbacks;
}

void Mixing(benchmark::State& state, int oneShots) {
  auto mixer = OpenMixer();
  if (!mixer) return state.SkipWithError("no dummy sound device");
  auto bounce = AudioClip::Load(kContent / "audio" / "bounce.ogg");
  mixer->Preload(*bounce);
  int frequency = 0, channels = 0, samples = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  samples = 1024;
  const double period = static_cast<double>(samples) / frequency;
  int refused = 0;
  for (auto _ : state) {
    gMixTotal = 0;
    gMixMax = 0;
    gCallbacks = 0;
    Mix_HookMusic(MixBegins, nullptr);
    Mix_SetPostMix(MixEnds, nullptr);
    const auto start = Steady::now();
    // 2 s of play; the pack hits again as the bounce sound ends (0.42 s).
    for (int wave = 0; wave < 5; ++wave) {
      for (int i = 0; i < oneShots; ++i) {
        mixer->PlayOneShot(static_cast<AudioSourceId>(100 + i), *bounce, 1);
        if (!mixer->IsPlaying(static_cast<AudioSourceId>(100 + i))) ++refused;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      mixer->Update(0.4f);
    }
    const double wall = std::chrono::duration<double>(Steady::now() - start).count();
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HookMusic(nullptr, nullptr);
    state.SetIterationTime(wall);
    const int n = gCallbacks;
    state.counters["callbacks"] = n;
    state.counters["core_pct"] = 100.0 * static_cast<double>(gMixTotal) * 1e-9 / wall;
    state.counters["mean_us"] = n ? static_cast<double>(gMixTotal) / n / 1e3 : 0;
    state.counters["max_us"] = static_cast<double>(gMixMax) / 1e3;
    state.counters["period_us"] = period * 1e6;
    state.counters["refused"] = refused;
  }
}

void MixerIdle(benchmark::State& state) { Mixing(state, 0); }
void Mixer32OneShots(benchmark::State& state) { Mixing(state, 32); }

constexpr int kRepetitions = 5;
BENCHMARK(StartUpWithoutSound)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(StartUpWithSound)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(kRepetitions)
    ->UseManualTime()
    ->ReportAggregatesOnly(true);
BENCHMARK(MusicOpenedAsStream)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(MusicDecodedWhole)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(MixerIdle)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->ReportAggregatesOnly(true);
BENCHMARK(Mixer32OneShots)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime()
    ->ReportAggregatesOnly(true);

void PrintSummary(const MedianReporter& r) {
  const double without = r.Median("StartUpWithoutSound");
  const double with = r.Median("StartUpWithSound");
  std::printf(
      "\naudio start-up (mixer open, every clip handed to the decoder or opened as a stream): %.1f ms added "
      "to %.1f ms (%.2fx the start-up without sound; target: at most 30 ms added: %s); every clip decoded "
      "%.1f ms after the mixer opened, on the decoding thread\n",
      with - without, without, without > 0 ? with / without : 0, with - without <= 30 ? "met" : "MISSED",
      r.Counter("StartUpWithSound", "median", "decoded_ms"));
  const double stream = r.Median("MusicOpenedAsStream");
  const double whole = r.Median("MusicDecodedWhole");
  std::printf("race music opened as a stream: %.2f ms, decoded whole: %.1f ms (%.0fx, %.1f MB of samples not held)\n",
              stream, whole, stream > 0 ? whole / stream : 0, r.Counter("MusicDecodedWhole", "median", "MB"));
  const double idle = r.Counter("MixerIdle", "median", "core_pct");
  const double busy = r.Counter("Mixer32OneShots", "median", "core_pct");
  std::printf(
      "mixer callback: %.3f %% of a core idle, %.3f %% with 32 one-shots (%.1fx idle; target: at most 2 %%: %s); "
      "longest callback %.0f us of a %.0f us period, %.0f one-shots refused\n",
      idle, busy, idle > 0 ? busy / idle : 0, busy <= 2 ? "met" : "MISSED",
      r.Counter("Mixer32OneShots", "median", "max_us"), r.Counter("Mixer32OneShots", "median", "period_us"),
      r.Counter("Mixer32OneShots", "median", "refused"));
}

}  // namespace

int main(int argc, char** argv) {
  log::SetLevel(log::Level::Warn);
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  PrintSummary(reporter);
  return 0;
}

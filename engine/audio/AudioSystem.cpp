#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/platform/AppLifecycle.h"

#include <memory>

namespace roll {
namespace {

struct State {
  std::unique_ptr<NullAudioBackend> null = std::make_unique<NullAudioBackend>();
  AudioBackend* backend = nullptr;
  AudioSourceId nextId = 1;
  bool installed = false;
};

State& S() {
  // Never destroyed: sources on objects the world tears down at exit still reach it.
  static State& s = *new State;
  if (!s.installed) {
    s.installed = true;
    // The backend is looked up each frame, so one set later gets the updates without registering
    // again.
    PlayerLoop::AddSystem(PlayerLoop::Phase::Input, [] { AudioSystem::backend().Update(Time::unscaledDeltaTime()); });
  }
  return s;
}

// While the game holds still (focus lost, minimised, in the background) every sound holds too.
[[maybe_unused]] const bool gFollowsAppLife = [] {
  AppLifecycle::OnPauseChanged.Subscribe(&AudioListener::SetPause);
  return true;
}();

void HandOverListener(AudioBackend& b) {
  b.SetMasterVolume(AudioListener::volume());
  b.SetPaused(AudioListener::pause());
}

}  // namespace

void AudioSystem::SetBackend(AudioBackend* backend) {
  S().backend = backend;
  // Going through backend() covers a null argument, when the built-in backend takes over.
  HandOverListener(AudioSystem::backend());
}

AudioBackend& AudioSystem::backend() {
  State& s = S();
  return s.backend ? *s.backend : *s.null;
}

AudioSourceId AudioSystem::NewSourceId() { return S().nextId++; }

void AudioSystem::Reset() {
  // The handle counter is left alone, so handles stay unique across resets.
  State& s = S();
  s.null = std::make_unique<NullAudioBackend>();
  s.backend = nullptr;
  AudioListener::ResetDefaults();
}

}  // namespace roll

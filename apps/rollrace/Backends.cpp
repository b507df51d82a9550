#include "apps/rollrace/Backends.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Prefs.h"

#include <iostream>

namespace roll {

namespace {
constexpr const char* kMouseSteeringKey = "Mouse Steering";
}

Backends::~Backends() {
  Haptics::Use(nullptr);
  AudioSystem::SetBackend(nullptr);
  Input::SetSource(nullptr);
  if (window) Renderer::Shutdown();
}

bool OpenBackends(int width, int height, const std::string& quality, Backends& b) {
  WindowSettings settings;
  settings.width = width;
  settings.height = height;
  std::string error;
  b.window = Window::Open(settings, &error);
  if (!b.window) {
    std::cerr << "rollrace: " << error << "\n";
    return false;
  }
  if (!quality.empty()) Renderer::SetQuality(quality == "high" ? RenderQuality::High : RenderQuality::Low);
  if (!Renderer::Init(*b.window, &error)) {
    std::cerr << "rollrace: cannot draw in the window: " << error << "\n";
    b.window.reset();
    return false;
  }
  b.sdlInput = std::make_unique<SdlInputSource>();
  Input::SetSource(b.sdlInput.get());
  b.audio = SdlMixerAudioBackend::Open(&error);
  if (b.audio)
    AudioSystem::SetBackend(b.audio.get());
  else
    log::Warn("app", "no sound: {}", error);
  b.haptics = std::make_unique<SdlHaptics>();
  Haptics::Use(b.haptics.get());
  return true;
}

void ChooseSteering(const std::string& choice) {
  if (Input::steering() == SteeringInput::Strokes) return;  // touch is the input here
  if (!choice.empty()) Prefs::SetInt(kMouseSteeringKey, choice == "strokes" ? 1 : 0);
  if (Prefs::GetInt(kMouseSteeringKey, 0) == 1) Input::SetSteering(SteeringInput::Strokes);
}

}  // namespace roll

#pragma once

#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/input/SdlInputSource.h"
#include "engine/platform/Window.h"
#include "engine/platform/haptics/SdlHaptics.h"

#include <memory>
#include <string>

namespace roll {

/// The window, renderer, input and sound of a windowed run; empty when headless.
struct Backends {
  std::unique_ptr<Window> window;
  std::unique_ptr<SdlInputSource> sdlInput;
  std::unique_ptr<SdlMixerAudioBackend> audio;
  std::unique_ptr<SdlHaptics> haptics;
  Backends() = default;
  Backends(const Backends&) = delete;
  Backends& operator=(const Backends&) = delete;
  ~Backends();
};

/// Opens the window (`width` x `height` screen units) and starts drawing, input, sound and
/// haptics in it; `quality` is "low", "high" or "" for the renderer's own choice. False, with
/// the reason printed, when there is no window or nothing can be drawn; no sound only warns.
bool OpenBackends(int width, int height, const std::string& quality, Backends& b);

/// A phone steers by swipes, a desktop by keys; a desktop player may choose mouse strokes
/// instead ("strokes" or "keys" in `choice`, "" for the stored choice), and the choice is
/// remembered in the store.
void ChooseSteering(const std::string& choice);

}  // namespace roll

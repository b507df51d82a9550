#pragma once

// Private to the engine's SDL backends (input, audio): game code never includes this header.

#include <SDL.h>

#include <functional>

namespace roll {

/// Receives every SDL event that `Window::PumpEvents` takes from the queue, after the window
/// has handled its own (quit, resize).
using SdlEventHandler = std::function<void(const SDL_Event&)>;

/// Returns an id for `RemoveSdlEventHandler`. Handlers run in the order they were added.
int AddSdlEventHandler(SdlEventHandler handler);
void RemoveSdlEventHandler(int id);
void DispatchSdlEvent(const SDL_Event& event);

}  // namespace roll

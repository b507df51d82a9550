#include "engine/platform/AppLifecycle.h"

#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"

namespace roll {
namespace {

constexpr unsigned kFocus = 1;
constexpr unsigned kMinimized = 2;
constexpr unsigned kBackground = 4;

}  // namespace

void AppLifecycle::Notify(Event event) {
  const bool was = paused();
  switch (event) {
    case Event::FocusLost: reasons_ |= kFocus; break;
    case Event::FocusGained: reasons_ &= ~kFocus; break;
    case Event::Minimized: reasons_ |= kMinimized; break;
    case Event::Restored: reasons_ &= ~kMinimized; break;
    case Event::EnteredBackground: reasons_ |= kBackground; break;
    // Coming back to the foreground gives the focus back too; a desktop sends it on its own.
    case Event::EnteredForeground: reasons_ &= ~(kBackground | kFocus); break;
  }
  if (!was && paused())
    Hold();
  else if (was && !paused())
    Resume();
}

void AppLifecycle::Hold() {
  heldTimeScale_ = Time::timeScale();
  Time::SetTimeScale(0);
  OnPauseChanged.Raise(true);
  log::Debug("platform", "paused");
}

void AppLifecycle::Resume() {
  // The game may have set its own time scale meanwhile (a popup); that one stands.
  if (Time::timeScale() == 0) Time::SetTimeScale(heldTimeScale_);
  OnPauseChanged.Raise(false);
  PlayerLoop::DiscardElapsedTime();
  log::Debug("platform", "resumed");
}

void AppLifecycle::Reset() {
  reasons_ = 0;
  heldTimeScale_ = 1;
}

}  // namespace roll

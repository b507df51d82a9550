#include "engine/platform/WebPage.h"

#include "engine/platform/AppLifecycle.h"

#include <SDL.h>

namespace roll {
namespace {

int OnEvent(void*, SDL_Event* e) {
  if (e->type != SDL_WINDOWEVENT) return 1;
  if (e->window.event == SDL_WINDOWEVENT_HIDDEN)
    AppLifecycle::Notify(AppLifecycle::Event::EnteredBackground);
  else if (e->window.event == SDL_WINDOWEVENT_SHOWN)
    AppLifecycle::Notify(AppLifecycle::Event::EnteredForeground);
  return 1;
}

}  // namespace

void WatchPageVisibility() {
  static bool watching = false;
  if (watching) return;
  watching = true;
  SDL_AddEventWatch(OnEvent, nullptr);
}

}  // namespace roll

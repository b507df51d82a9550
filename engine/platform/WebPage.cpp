#include "engine/platform/WebPage.h"

#include "engine/platform/AppLifecycle.h"

#include <SDL.h>
#include <emscripten.h>

// clang-format off
EM_JS(int, PageLanguages, (char* out, int size), {
  var list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
  return stringToUTF8(Array.prototype.join.call(list, ","), out, size);
});
// clang-format on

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

std::vector<std::string> BrowserLanguages() {
  char text[512] = {};
  PageLanguages(text, static_cast<int>(sizeof text));
  std::vector<std::string> out;
  std::string item;
  for (const char* c = text;; ++c) {
    if (*c == ',' || *c == '\0') {
      if (!item.empty()) out.push_back(item);
      item.clear();
      if (*c == '\0') break;
    } else {
      item += *c;
    }
  }
  return out;
}

void WatchPageVisibility() {
  static bool watching = false;
  if (watching) return;
  watching = true;
  SDL_AddEventWatch(OnEvent, nullptr);
}

}  // namespace roll

/*
 * Keeps one process-wide list of handlers and passes each event to a copy of it, so a handler
 * removed during a dispatch still gets that event and one added then waits for the next.
 */
#include "engine/platform/SdlEvents.h"

#include <algorithm>
#include <vector>

namespace roll {
namespace {

struct Entry {
  int id;
  SdlEventHandler handler;
};

std::vector<Entry>& Handlers() {
  static std::vector<Entry> handlers;
  return handlers;
}
int gNextId = 1;

}  // namespace

int AddSdlEventHandler(SdlEventHandler handler) {
  Handlers().push_back({gNextId, std::move(handler)});
  return gNextId++;
}

void RemoveSdlEventHandler(int id) {
  std::erase_if(Handlers(), [id](const Entry& e) { return e.id == id; });
}

void DispatchSdlEvent(const SDL_Event& event) {
  // A copy: a handler may add or remove handlers.
  auto handlers = Handlers();
  for (auto& e : handlers) e.handler(event);
}

}  // namespace roll

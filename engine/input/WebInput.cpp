#include "engine/input/WebInput.h"

#include "engine/input/PageText.h"

#include <emscripten.h>

// The page's side (web/pre.js) keeps `Module.rollPage`; a page without it takes no text.
// clang-format off
EM_JS(void, roll_page_text_input, (int active, int x, int y, int width, int height), {
  if (Module['rollPage'] && Module['rollPage'].textInput) Module['rollPage'].textInput(active, x, y, width, height);
});
EM_JS(void, roll_page_copy, (const char* text), {
  if (navigator.clipboard && navigator.clipboard.writeText)
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function() {});
});
EM_JS(int, roll_page_touch_screen, (), {
  return (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) ? 1 : 0;
});
// clang-format on

namespace roll::web {
namespace {

std::vector<InputEvent>* gQueue = nullptr;
PageText gText;

}  // namespace

void AttachTextQueue(std::vector<InputEvent>* queue) { gQueue = queue; }

void StartTextInput(int x, int y, int width, int height) { roll_page_text_input(1, x, y, width, height); }

void StopTextInput() { roll_page_text_input(0, 0, 0, 0, 0); }

void CopyToClipboard(const std::string& text) { roll_page_copy(text.c_str()); }

bool TouchScreen() { return roll_page_touch_screen() != 0; }

}  // namespace roll::web

// Called by the page between frames, on the same thread as the game.
extern "C" {

EMSCRIPTEN_KEEPALIVE void roll_web_text_char(unsigned codePoint) { roll::web::gText.Add(codePoint); }

EMSCRIPTEN_KEEPALIVE void roll_web_text_end(int composition) {
  auto event = roll::web::gText.Take(composition != 0);
  if (event && roll::web::gQueue) roll::web::gQueue->push_back(std::move(*event));
}

/// `key` 0 is Backspace, 1 Return: the keys an on-screen keyboard sends as edits of the field.
EMSCRIPTEN_KEEPALIVE void roll_web_key(int key, int down) {
  using Type = roll::InputEvent::Type;
  const roll::KeyCode code = key == 0 ? roll::KeyCode::Backspace : roll::KeyCode::Return;
  if (roll::web::gQueue && (key == 0 || key == 1))
    roll::web::gQueue->push_back(roll::InputEvent::Key(down ? Type::KeyDown : Type::KeyUp, code));
}

}  // extern "C"

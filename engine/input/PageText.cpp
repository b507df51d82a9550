#include "engine/input/PageText.h"

#include <utility>

namespace roll {

void PageText::Add(std::uint32_t cp) {
  if (cp == 0) return;
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
  auto byte = [this](std::uint32_t b) { pending_.push_back(static_cast<char>(b)); };
  if (cp < 0x80) {
    byte(cp);
  } else if (cp < 0x800) {
    byte(0xC0 | (cp >> 6));
    byte(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    byte(0xE0 | (cp >> 12));
    byte(0x80 | ((cp >> 6) & 0x3F));
    byte(0x80 | (cp & 0x3F));
  } else {
    byte(0xF0 | (cp >> 18));
    byte(0x80 | ((cp >> 12) & 0x3F));
    byte(0x80 | ((cp >> 6) & 0x3F));
    byte(0x80 | (cp & 0x3F));
  }
}

std::optional<InputEvent> PageText::Take(bool composition) {
  std::string text = std::exchange(pending_, {});
  if (composition) return InputEvent::Composing(std::move(text));
  if (text.empty()) return std::nullopt;
  return InputEvent::Typed(std::move(text));
}

}  // namespace roll

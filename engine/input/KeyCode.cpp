#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>

namespace roll {
namespace {

constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
#define ROLL_KEY_NAME(name) #name,
    ROLL_KEY_CODES(ROLL_KEY_NAME)
#undef ROLL_KEY_NAME
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
  int i = static_cast<int>(key);
  return i >= 0 && i < kKeyCodeCount ? kNames[i] : kNames[0];
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  // Alpha0 to Alpha9 are consecutive, so "7" gives Alpha0 + 7, Alpha7.
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
  for (int i = 1; i < kKeyCodeCount; ++i)
    if (SameIgnoringCase(kNames[i], name)) return static_cast<KeyCode>(i);
  return std::nullopt;
}

}  // namespace roll

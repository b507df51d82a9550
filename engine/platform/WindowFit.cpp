#include "engine/platform/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace roll {
namespace {

// Room left for the title bar the window manager draws above the window; the side borders are a
// few pixels at most, so a window as wide as the usable area fits.
constexpr double kTitleBarShare = 0.92;
constexpr int kSmallest = 64;

}  // namespace

WindowSize FitWindowToDisplay(WindowSize wanted, WindowSize usable) {
  if (wanted.width <= 0 || wanted.height <= 0 || usable.width <= 0 || usable.height <= 0) return wanted;
  const double roomW = usable.width;
  const double roomH = usable.height * kTitleBarShare;
  if (wanted.width <= roomW && wanted.height <= roomH) return wanted;
  const double scale = std::min(roomW / wanted.width, roomH / wanted.height);
  return {std::max(kSmallest, static_cast<int>(std::floor(wanted.width * scale))),
          std::max(kSmallest, static_cast<int>(std::floor(wanted.height * scale)))};
}

}  // namespace roll

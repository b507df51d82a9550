/*
 * Keeps the shared screen size at least 1 × 1: SetSize(0, 50) stores 1 and 50.
 */
#include "engine/input/Screen.h"

#include <algorithm>

namespace roll {

void Screen::SetSize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

void Screen::Reset() {
  width_ = kDefaultWidth;
  height_ = kDefaultHeight;
  dpi_ = kDefaultDpi;
}

}  // namespace roll

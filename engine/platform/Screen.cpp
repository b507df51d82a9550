#include "engine/platform/Screen.h"

namespace roll {

void Screen::SetSize(int width, int height) {
  // A minimised window reports 0×0; keep the sizes usable as divisors.
  width_ = width > 0 ? width : 1;
  height_ = height > 0 ? height : 1;
}

void Screen::Reset() {
  width_ = kDefaultWidth;
  height_ = kDefaultHeight;
}

}  // namespace roll

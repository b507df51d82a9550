#pragma once

namespace roll {

/// The size of the area the game draws into, in pixels (the window's drawable size on a
/// high-DPI display, not its size in screen units). Without a window it keeps the size it was
/// given, by default a phone held upright.
class Screen {
public:
  static int width() { return width_; }
  static int height() { return height_; }
  /// Set by the window when it opens or is resized; tests and headless runs may set it too.
  static void SetSize(int width, int height);
  /// Back to the default size (tests).
  static void Reset();

  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;

private:
  static inline int width_ = kDefaultWidth;
  static inline int height_ = kDefaultHeight;
};

}  // namespace roll

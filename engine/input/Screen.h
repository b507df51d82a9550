#pragma once

namespace roll {

/// The size of the game's window (or of the headless frame) in the pixels that input
/// positions use. The window's input source keeps it up to date; headless runs keep the
/// default 1280 × 720 unless told otherwise.
class Screen {
public:
  static int width() { return width_; }
  static int height() { return height_; }
  /// Dots per inch of the display; 96 when the platform does not say.
  static float dpi() { return dpi_; }

  /// Sizes below 1 pixel are taken as 1.
  static void SetSize(int width, int height);
  static void SetDpi(float dpi) { dpi_ = dpi > 0 ? dpi : kDefaultDpi; }
  static void Reset();

  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;
  static constexpr float kDefaultDpi = 96;

private:
  static inline int width_ = kDefaultWidth;
  static inline int height_ = kDefaultHeight;
  static inline float dpi_ = kDefaultDpi;
};

}  // namespace roll

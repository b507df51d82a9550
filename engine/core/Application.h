#pragma once

namespace roll {

/// The running program as the game sees it: quitting and the frame-rate wishes that the
/// platform layer honours.
class Application {
public:
  static void Quit() { quitRequested_ = true; }
  static bool quitRequested() { return quitRequested_; }
  /// Frames per second the loop aims at; −1 runs as fast as the display allows.
  static int targetFrameRate() { return targetFrameRate_; }
  static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  /// 0 = no vertical sync, 1 = every vertical blank.
  static int vSyncCount() { return vSyncCount_; }
  static void SetVSyncCount(int count) { vSyncCount_ = count; }
  /// True for `--headless` runs: no window, no sound card, fixed frame time.
  static bool isHeadless() { return headless_; }
  static void SetHeadless(bool headless) { headless_ = headless; }
  static void Reset() {
    quitRequested_ = false;
    targetFrameRate_ = -1;
    vSyncCount_ = 1;
  }

private:
  static inline bool quitRequested_ = false;
  static inline int targetFrameRate_ = -1;
  static inline int vSyncCount_ = 1;
  static inline bool headless_ = false;
};

}  // namespace roll

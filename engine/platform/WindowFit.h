#pragma once

namespace roll {

struct WindowSize {
  int width = 0;
  int height = 0;
  friend bool operator==(WindowSize, WindowSize) = default;
};

/// The size for a new window that asks for `wanted` on a display whose usable area (without
/// task bars and docks) is `usable`: unchanged when it fits, otherwise scaled down with its
/// shape kept so that it fits with room for the window's own frame and title bar.
WindowSize FitWindowToDisplay(WindowSize wanted, WindowSize usable);

}  // namespace roll

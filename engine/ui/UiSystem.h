#pragma once

#include "engine/math/Vector2.h"

namespace roll {

class GameObject;
struct UiDrawList;

/// What the last UI pass drew.
struct UiStats {
  int canvases = 0;
  int graphics = 0;
  int quads = 0;
  int drawCalls = 0;
};

/// The UI's place in the frame. Once a canvas is enabled:
/// - input phase, after the input update: layout of every canvas for the current screen, then
///   the pointer events (`EventSystem::Process`);
/// - render phase: the renderer asks for `BuildDrawList` after the 3D scene (layout again, so
///   what `Update`, tweens and `LateUpdate` moved is drawn where it now is).
/// Headless runs get the layout and the events, and no drawing.
class UiSystem {
public:
  /// Adds the input step to the loop (once).
  static void Install();

  /// Lays out every canvas for the screen (`Screen` size).
  static void LayoutAll();
  static void LayoutAll(int width, int height);
  /// The top-most raycast target under a screen point, or null.
  static GameObject* Raycast(Vector2 screenPoint);
  /// Lays out and collects every canvas into `out`, batched.
  static void BuildDrawList(int width, int height, UiDrawList& out, UiStats* stats = nullptr);
};

}  // namespace roll

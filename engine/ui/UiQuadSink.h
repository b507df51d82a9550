#pragma once

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UiDrawList.h"

#include <cstdint>
#include <vector>

namespace roll {

/// Collects the quads of the graphics in draw order and batches them: a quad goes into the
/// lowest layer above every earlier quad it overlaps that uses another texture or clip, so
/// quads that do not overlap share draw calls whatever their order in the hierarchy, and the
/// picture is the same as drawing one quad after another.
class UiQuadSink {
public:
  /// Where the next graphic's quads go: its local-to-screen matrix, the colour multiplied into
  /// every quad (tint and canvas-group alpha), and its clip in pixels (empty optional: none).
  void BeginGraphic(const Matrix4x4& localToScreen, Color multiply, const Rect* clip);
  /// Draws the next quads in this colour instead of their own (their alpha still counts), for
  /// shadows and outlines; null goes back to their own colours.
  void SetColorOverride(const Color* color) {
    override_ = color != nullptr;
    if (color) overrideColor_ = *color;
  }
  /// A quad of the local rect `r` with texture coordinates `uv` (x, y = lower-left).
  void AddQuad(const UiTexture& texture, Rect r, Rect uv, Color color);
  /// A quad given by its four local corners (bottom-left, bottom-right, top-right, top-left).
  void AddQuad(const UiTexture& texture, const Vector2 (&corners)[4], Rect uv, Color color);
  /// The part of the current graphic's local space that can show (the screen and the clip
  /// taken back through its matrix; their bounding box when the matrix turns), so a graphic
  /// with many quads can skip those that would be culled. False when the matrix is singular:
  /// then nothing can be skipped.
  bool VisibleLocalRect(Rect& out) const;

  /// Forgets everything (start of a frame). The screen size culls quads outside it.
  void Reset(int screenWidth, int screenHeight);
  /// Batches what was added into `out` (cleared first).
  void Finish(UiDrawList& out);

  int quadCount() const { return static_cast<int>(vertices_.size() / 4); }

private:
  struct Element {
    UiTexture texture;
    int clip;  // index into clips_, -1 none
    int graphic;
    std::uint32_t firstVertex, vertexCount;
    float minX, minY, maxX, maxY;
  };
  struct Clip {
    int x, y, width, height;
  };

  std::vector<UiVertex> vertices_;
  std::vector<Element> elements_;
  std::vector<Clip> clips_;
  Matrix4x4 matrix_;
  Color multiply_ = Color::white();
  bool override_ = false;
  Color overrideColor_;
  int clip_ = -1;
  Rect clipRect_;
  int graphic_ = 0;
  float screenWidth_ = 0, screenHeight_ = 0;
  // Scratch of Finish.
  std::vector<int> depth_, order_, textureKey_;
};

}  // namespace roll

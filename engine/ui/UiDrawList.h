#pragma once

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace roll {

/// What a UI quad samples: a page of the glyph atlas (single channel, used as alpha), a
/// sprite's PNG texture by content path, or nothing (plain rectangles: a software rasteriser
/// fills those far faster than textured ones).
struct UiTexture {
  enum class Kind : std::uint8_t { Atlas, Sprite, Solid };
  Kind kind = Kind::Atlas;
  int atlasPage = 0;
  /// The sprite's texture path; owned by the sprite asset, which lives for the run.
  const std::string* path = nullptr;

  static UiTexture Atlas(int page) { return {Kind::Atlas, page, nullptr}; }
  static UiTexture File(const std::string& path) { return {Kind::Sprite, 0, &path}; }
  static UiTexture Solid() { return {Kind::Solid, 0, nullptr}; }
  friend bool operator==(const UiTexture& a, const UiTexture& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == Kind::Atlas) return a.atlasPage == b.atlasPage;
    return a.kind == Kind::Solid || *a.path == *b.path;
  }
};

/// Screen pixels, origin at the bottom-left; colour as 8-bit RGBA (straight alpha).
struct UiVertex {
  float x, y, u, v;
  std::uint8_t r, g, b, a;
};

/// One draw call: a run of indexed triangles with one texture and one scissor rectangle.
struct UiDrawCommand {
  UiTexture texture;
  /// Scissor in pixels (origin bottom-left); `clipped` false draws everywhere.
  bool clipped = false;
  int clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

/// Everything the UI draws in one frame, in draw order.
struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<UiDrawCommand> commands;
  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
};

}  // namespace roll

#pragma once

#include "engine/math/Rect.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace roll {

class FontFace;

/// Where a rasterised glyph sits in the atlas, and how it is placed from the pen position
/// (pixels at the size it was rasterised, y up).
struct AtlasGlyph {
  int page = 0;
  Rect uv;
  float left = 0, bottom = 0, width = 0, height = 0;
  bool empty = true;  // nothing to draw (a space)
};

/// Glyphs rasterised by FreeType into single-channel pages, packed in shelves. A glyph is
/// rasterised once per face, glyph and pixel size; the renderer uploads a page again when its
/// version changes.
class GlyphAtlas {
public:
  static constexpr int kPageSize = 1024;
  /// Larger text is rasterised at this size and drawn scaled up.
  static constexpr int kMaxPixelSize = 256;
  static constexpr int kMaxPages = 4;

  struct Page {
    std::vector<std::uint8_t> pixels;  // kPageSize², row 0 at the bottom (v = 0)
    int version = 0;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
  };

  static GlyphAtlas& Get();

  /// The glyph of `face` at `pixelSize` (clamped to [1, kMaxPixelSize]); a null face gives the
  /// replacement box drawn for characters no font has.
  const AtlasGlyph& Find(const FontFace* face, std::uint32_t glyph, int pixelSize);

  const std::vector<Page>& pages() const { return pages_; }
  /// Grows when every glyph was dropped (all pages full): textures must be made anew.
  int generation() const { return generation_; }
  /// Drops every glyph (tests, or when the pages are full).
  void Clear();

private:
  GlyphAtlas();
  bool Place(int width, int height, int& page, int& x, int& y);
  int AddPage();

  struct Key {
    const FontFace* face;
    std::uint32_t glyph;
    int size;
    bool operator==(const Key& o) const { return face == o.face && glyph == o.glyph && size == o.size; }
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      const std::uint64_t h = std::uint64_t(std::hash<const void*>()(k.face)) ^
                              (std::uint64_t(k.glyph) * 0x9E3779B97F4A7C15ull) ^
                              (std::uint64_t(std::uint32_t(k.size)) << 48);
      return static_cast<std::size_t>(h ^ (h >> 32));  // a 32-bit size_t keeps the high half too
    }
  };

  std::vector<Page> pages_;
  std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
  int generation_ = 0;
};

}  // namespace roll

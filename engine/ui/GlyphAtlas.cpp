/*
 * Caches glyph bitmaps in shared pages, keyed by face, glyph and clamped pixel size. On a miss
 * Find rasterises, asks Place for room and copies the pixels in. Place fills shelves on the last
 * page only, opens new pages up to kMaxPages, and then empties everything through Clear. A
 * reference returned by Find therefore holds only until a later Find, or a direct call, clears the
 * map.
 */
#include "engine/ui/GlyphAtlas.h"

#include "engine/core/Log.h"
#include "engine/ui/FontFace.h"

#include <algorithm>

namespace roll {
namespace {

constexpr int kPadding = 1;  // between glyphs, so linear filtering never bleeds

/// The box drawn for a character no font has: a hollow rectangle half an em wide.
void MakeBox(int pixelSize, GlyphBitmap& out) {
  // At 20 pixels this gives a 10 by 14 box with a line of 1. The minimums of 3 and 4 keep a hollow
  // middle at the smallest sizes.
  const int w = std::max(3, pixelSize * 5 / 10), h = std::max(4, pixelSize * 7 / 10);
  const int line = std::max(1, pixelSize / 14);
  out.width = w;
  out.height = h;
  out.left = std::max(1, pixelSize / 20);
  out.top = h;
  out.pixels.assign(static_cast<std::size_t>(w * h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x < line || y < line || x >= w - line || y >= h - line) out.pixels[static_cast<std::size_t>(y * w + x)] = 255;
}

}  // namespace

GlyphAtlas& GlyphAtlas::Get() {
  static GlyphAtlas atlas;
  return atlas;
}

GlyphAtlas::GlyphAtlas() { AddPage(); }

int GlyphAtlas::AddPage() {
  Page p;
  p.pixels.assign(static_cast<std::size_t>(kPageSize) * kPageSize, 0);
  p.version = 1;
  pages_.push_back(std::move(p));
  return static_cast<int>(pages_.size()) - 1;
}

void GlyphAtlas::Clear() {
  glyphs_.clear();
  pages_.clear();
  AddPage();
  // New pages start again at version 1, so the version alone can't tell a fresh page from a
  // dropped one.
  ++generation_;
}

bool GlyphAtlas::Place(int width, int height, int& page, int& x, int& y) {
  if (width + kPadding > kPageSize || height + kPadding > kPageSize) return false;
  // The second attempt meets an empty page, where whatever passed the check above fits.
  for (int attempt = 0; attempt < 2; ++attempt) {
    Page& p = pages_.back();
    if (p.shelfX + width + kPadding > kPageSize) {
      // With shelfX at 1000, a glyph 30 wide would need 1031 columns, so it starts a new shelf
      // above the tallest glyph of this one.
      p.shelfY += p.shelfHeight + kPadding;
      p.shelfX = 0;
      p.shelfHeight = 0;
    }
    if (p.shelfY + height + kPadding <= kPageSize) {
      page = static_cast<int>(pages_.size()) - 1;
      x = p.shelfX;
      y = p.shelfY;
      p.shelfX += width + kPadding;
      p.shelfHeight = std::max(p.shelfHeight, height);
      return true;
    }
    if (static_cast<int>(pages_.size()) >= kMaxPages) {
      log::Info("ui", "the glyph atlas is full; rasterising the glyphs in use again");
      Clear();
    } else {
      AddPage();
    }
  }
  return false;
}

const AtlasGlyph& GlyphAtlas::Find(const FontFace* face, std::uint32_t glyph, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  // A null face ignores the glyph number, so missing characters of one size share one box.
  const Key key{face, face ? glyph : 0u, pixelSize};
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  GlyphBitmap bitmap;
  AtlasGlyph g;
  const bool drawn = face ? face->Rasterize(glyph, pixelSize, bitmap) : (MakeBox(pixelSize, bitmap), true);
  int page = 0, x = 0, y = 0;
  if (drawn && Place(bitmap.width, bitmap.height, page, x, y)) {
    Page& p = pages_[static_cast<std::size_t>(page)];
    // Rows go in bottom-up, so v = 0 is the bitmap's bottom like every other texture.
    for (int row = 0; row < bitmap.height; ++row) {
      const std::uint8_t* src = bitmap.pixels.data() + static_cast<std::ptrdiff_t>(row) * bitmap.width;
      std::uint8_t* dst = p.pixels.data() + static_cast<std::ptrdiff_t>(y + bitmap.height - 1 - row) * kPageSize + x;
      std::copy(src, src + bitmap.width, dst);
    }
    ++p.version;
    const float inv = 1.0f / kPageSize;
    g.page = page;
    g.uv = {static_cast<float>(x) * inv, static_cast<float>(y) * inv, static_cast<float>(bitmap.width) * inv,
            static_cast<float>(bitmap.height) * inv};
    g.left = static_cast<float>(bitmap.left);
    // A top of 12 and a height of 15 give -3: the bitmap reaches three pixels below the baseline.
    g.bottom = static_cast<float>(bitmap.top - bitmap.height);
    g.width = static_cast<float>(bitmap.width);
    g.height = static_cast<float>(bitmap.height);
    g.empty = false;
  }
  // Glyphs that drew nothing or didn't fit are stored too, as empty, so they aren't rasterised
  // again. Storing comes after Place, which may clear the map.
  return glyphs_.emplace(key, g).first->second;
}

}  // namespace roll

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace roll {

class FontFace;

/// One glyph of shaped text. Lengths are in em (font size 1), so one shaping serves every size.
struct ShapedGlyph {
  const FontFace* face = nullptr;  // null: no font has the character; drawn as a box
  std::uint32_t glyph = 0;
  /// Index of the first code point of the glyph's cluster in the shaped text.
  std::uint32_t cluster = 0;
  float advance = 0;
  float xOffset = 0;
  float yOffset = 0;
};

/// A glyph's coverage bitmap at one pixel size; `left` and `top` place it from the pen position
/// on the baseline (y up).
struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0, top = 0;
  std::vector<std::uint8_t> pixels;  // width × height, top row first
};

/// A font file opened with FreeType (rasterising) and HarfBuzz (shaping). Faces are opened once
/// per file and kept for the run.
class FontFace {
public:
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  /// The face of a font file, opened on first use; null, with the reason, when FreeType cannot
  /// read it.
  static FontFace* Open(const std::string& file, std::string* error = nullptr);
  /// A face from the bytes of a font file, owned by the caller (fuzzing); `name` names it in
  /// the reason.
  static std::unique_ptr<FontFace> FromMemory(const std::string& name, std::string bytes, std::string* error = nullptr);
  /// Closes every face (tests; nothing may hold a face afterwards).
  static void CloseAll();

  const std::string& file() const { return file_; }
  bool HasCharacter(char32_t cp) const;
  /// Em units, y up: the ascender is positive and the descender negative.
  float ascender() const { return ascender_; }
  float descender() const { return descender_; }
  /// Baseline to baseline.
  float lineHeight() const { return lineHeight_; }

  /// Shapes code points [start, start + length) of `text` (the rest is context) as one run
  /// and appends its glyphs in visual order (left to right) to `out`. `script` is a HarfBuzz
  /// script tag (0: guessed).
  void Shape(const std::u32string& text, std::size_t start, std::size_t length, bool rightToLeft, std::uint32_t script,
             std::vector<ShapedGlyph>& out) const;
  /// Renders a glyph at `pixelSize` pixels per em; false when it has no outline or bitmap.
  bool Rasterize(std::uint32_t glyph, int pixelSize, GlyphBitmap& out) const;

private:
  FontFace() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string file_;
  float ascender_ = 0.8f, descender_ = -0.2f, lineHeight_ = 1.2f;
};

}  // namespace roll

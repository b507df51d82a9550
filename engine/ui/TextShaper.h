#pragma once

#include "engine/ui/FontFace.h"

#include <string>
#include <string_view>
#include <vector>

namespace roll {

/// One paragraph (text between line feeds) shaped in runs of one direction, script and face.
struct ShapedParagraph {
  struct Run {
    int level = 0;                    // bidi embedding level: odd is right-to-left
    std::size_t start = 0, end = 0;   // code points
    std::vector<ShapedGlyph> glyphs;  // visual order within the run
  };
  std::u32string text;
  std::vector<float> advance;      // per code point: the advance of the clusters it starts (em)
  std::vector<char> clusterStart;  // a line may break before this code point
  std::vector<Run> runs;           // logical order
  int baseLevel = 0;
};

/// Text shaped once for any size: lengths are in em.
struct ShapedText {
  std::vector<ShapedParagraph> paragraphs;
  float ascender = 0.8f, descender = -0.2f, lineHeight = 1.2f;
};

/// A glyph placed on a line: x from the line's left end, y from its baseline (em).
struct LaidGlyph {
  const FontFace* face = nullptr;  // null: the replacement box
  std::uint32_t glyph = 0;
  /// The first code point of its cluster, in the paragraph.
  std::uint32_t cluster = 0;
  float x = 0, y = 0;
};

struct LaidLine {
  std::vector<LaidGlyph> glyphs;
  float width = 0;  // without trailing spaces
  /// Code points of the line in its paragraph, and which paragraph.
  std::size_t paragraph = 0, start = 0, end = 0;
  /// The line was cut inside a word (one too wide for the line alone).
  bool endsInWord = false;
};

/// Shapes UTF-8 text (invalid bytes read as U+FFFD) with HarfBuzz over a chain of faces: each
/// character takes the first face that has it; right-to-left runs (Hebrew, Arabic) are found
/// by a compact form of the Unicode bidi rules (strong letters, digits, neutrals between runs)
/// and shaped right to left. Characters no face has become boxes.
ShapedText ShapeText(std::string_view utf8, const std::vector<FontFace*>& faces);

/// Breaks shaped text into lines no wider than `maxWidth` em (0 or less: no wrapping), after
/// spaces and between CJK characters, mid-word only when a word alone is too wide; then orders
/// each line's runs for display.
std::vector<LaidLine> BreakLines(const ShapedText& text, float maxWidth);

/// Whether any line of the text may break between words (after a space or a hyphen, beside a
/// CJK character): false for one word or one number.
bool HasWordBreaks(const ShapedText& text);

}  // namespace roll

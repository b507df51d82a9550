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
  /// The pen position before the glyph and its advance (em), and whether its run reads right
  /// to left: where a caret beside its cluster goes.
  float pen = 0, advance = 0;
  bool rtl = false;
};

struct LaidLine {
  std::vector<LaidGlyph> glyphs;
  float width = 0;  // without trailing spaces
  /// Code points of the line in its paragraph, and which paragraph.
  std::size_t paragraph = 0, start = 0, end = 0;
  /// The line was cut inside a word (one too wide for the line alone).
  bool endsInWord = false;
};

/// The direction of a paragraph without a strong letter of its own (a number, a time), and the
/// side a text aligned to its "start" keeps. Auto: left to right.
enum class TextDirection { Auto, LeftToRight, RightToLeft };

/// Shapes UTF-8 text (invalid bytes read as U+FFFD) with HarfBuzz over a chain of faces: each
/// character takes the first face that has it; each paragraph's levels come from the Unicode
/// bidi algorithm (FriBidi: embeddings, isolates, paired brackets), its direction from its
/// first strong letter (else `direction`), and right-to-left runs are shaped right to left
/// with mirrored brackets. Each run is shaped with the whole paragraph as context, so Arabic
/// letters keep their joining across runs and line breaks. Characters no face has become boxes.
ShapedText ShapeText(std::string_view utf8, const std::vector<FontFace*>& faces,
                     TextDirection direction = TextDirection::Auto);

/// Breaks shaped text into lines no wider than `maxWidth` em (0 or less: no wrapping), after
/// spaces and between CJK characters, mid-word only when a word alone is too wide; then orders
/// each line's runs for display.
std::vector<LaidLine> BreakLines(const ShapedText& text, float maxWidth);

/// Whether any line of the text may break between words (after a space or a hyphen, beside a
/// CJK character): false for one word or one number.
bool HasWordBreaks(const ShapedText& text);

}  // namespace roll

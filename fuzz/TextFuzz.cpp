// Any bytes as the text of a label: shaped with the default font chain, broken into lines at
// two widths, then laid out by a label with best fit and drawn into a sink. The lines cover the
// text in order and keep to their width, every glyph sits on the line of its character, and no
// input is slow: the layout stays linear in the text, so -timeout catches a quadratic step.
#include "engine/math/Matrix4x4.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextShaper.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiQuadSink.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void CheckLines(const roll::ShapedText& shaped, const std::vector<roll::LaidLine>& lines, float maxWidth) {
  std::size_t paragraph = 0, next = 0;
  for (const roll::LaidLine& line : lines) {
    if (line.paragraph != paragraph) {
      if (line.paragraph != paragraph + 1 || next != shaped.paragraphs[paragraph].text.size()) __builtin_trap();
      paragraph = line.paragraph;
      next = 0;
    }
    if (line.start != next || line.end < line.start) __builtin_trap();
    next = line.end;
    for (const roll::LaidGlyph& g : line.glyphs)
      if (g.cluster < line.start || g.cluster >= line.end) __builtin_trap();
    // A line wider than asked holds one cluster that alone is too wide, or spaces that carry a
    // mark (never a place to break, yet not trailing spaces either).
    const roll::ShapedParagraph& para = shaped.paragraphs[line.paragraph];
    float spaces = 0;
    for (std::size_t i = line.start; i < line.end; ++i)
      if (para.text[i] == ' ' || para.text[i] == '\t' || para.text[i] == 0x3000 || para.text[i] == 0xA0 ||
          para.text[i] == 0x2009)
        spaces += para.advance[i];
    if (maxWidth > 0 && line.width > maxWidth + spaces + 1e-3f && line.glyphs.size() > 1) {
      std::uint32_t first = line.glyphs.front().cluster;
      for (const roll::LaidGlyph& g : line.glyphs)
        if (g.cluster != first) __builtin_trap();
    }
  }
  if (lines.empty() || paragraph + 1 != shaped.paragraphs.size()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const roll::Font* font = roll::Font::Default();
  if (!font) __builtin_trap();  // the fonts are missing: scripts/bootstrap installs them
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const roll::ShapedText shaped = roll::ShapeText(text, font->chain());
  for (float width : {0.0f, 3.5f}) CheckLines(shaped, roll::BreakLines(shaped, width), width);

  roll::Text label;
  label.SetFont(font);
  label.SetText(std::string(text));
  label.resizeTextForBestFit = size % 2 == 0;
  label.resizeTextMinSize = 8;
  label.resizeTextMaxSize = 40;
  const roll::Rect rect(10, 10, 300, 120);
  roll::UiQuadSink sink;
  sink.Reset(640, 480);
  sink.BeginGraphic(roll::Matrix4x4::identity(), roll::Color::white(), nullptr);
  label.Populate(sink, rect, 1.0f);
  (void)label.PreferredWidth();
  (void)label.PreferredHeight(200);
  (void)label.CaretAt(size / 2);
  return 0;
}

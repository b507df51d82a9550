#include "engine/ui/Text.h"

#include "engine/content/Reflection.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiQuadSink.h"
#include "engine/ui/UiTheme.h"

#include <algorithm>
#include <cmath>

namespace roll {
namespace {

int Column(TextAnchor a) { return static_cast<int>(a) % 3; }
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace

void Text::SetText(std::string text) { text_ = std::move(text); }

const Font* Text::font() const {
  if (const Font* f = font_.get()) return f;
  return Font::Default();
}

const ShapedText& Text::shaped() {
  const Font* f = font();
  if (!hasShape_ || shapedFont_ != f || shapedText_ != text_) {
    static const std::vector<FontFace*> kNone;
    shape_ = ShapeText(text_, f ? f->chain() : kNone);
    shapedText_ = text_;
    shapedFont_ = f;
    hasShape_ = true;
    ++shapeVersion_;
  }
  return shape_;
}

std::vector<LaidLine> Text::Break(float size, float width) const {
  const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  // A rect of no width does not wrap: nothing would fit, and the caller asked for no rect.
  return BreakLines(shape_, wrap && width > 0 && size > 0 ? width / size : 0.0f);
}

float Text::BlockHeight(std::size_t lineCount, float size) const {
  if (lineCount == 0) return 0;
  const float asc = shape_.ascender, desc = shape_.descender;
  return (asc - desc) * size + static_cast<float>(lineCount - 1) * shape_.lineHeight * size * lineSpacing;
}

const Text::Layout& Text::LayoutFor(const Rect& rect) {
  shaped();
  const LayoutKey key{shapeVersion_,
                      rect.x,
                      rect.y,
                      rect.width,
                      rect.height,
                      fontSize,
                      resizeTextMinSize,
                      resizeTextMaxSize,
                      resizeTextForBestFit,
                      horizontalOverflow == HorizontalWrapMode::Wrap,
                      verticalOverflow == VerticalWrapMode::Truncate,
                      alignment,
                      lineSpacing};
  if (key == layoutKey_) return layout_;
  layoutKey_ = key;

  float size = static_cast<float>(std::max(1, fontSize));
  std::vector<LaidLine> lines;
  if (resizeTextForBestFit) {
    // The largest whole size that fits, found by bisection (fitting only gets easier as the
    // size falls): first with every word whole, else as the lines wrap.
    const auto fits = [&](int s, bool wholeWords) {
      const float fs = static_cast<float>(s);
      auto l = Break(fs, rect.width);
      if (BlockHeight(l.size(), fs) > rect.height + 0.01f) return false;
      for (const LaidLine& line : l)
        if (line.width * fs > rect.width + 0.01f || (wholeWords && line.endsInWord)) return false;
      return true;
    };
    const auto largest = [&](int lo, int hi, bool wholeWords) {
      int best = -1;
      while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (fits(mid, wholeWords)) {
          best = mid;
          lo = mid + 1;
        } else {
          hi = mid - 1;
        }
      }
      return best;
    };
    const int lo = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize)), hi = std::max(lo, resizeTextMaxSize);
    int best = largest(lo, hi, true);
    // One word, a number above all, is never cut across lines: it goes below the smallest size
    // rather than read as two numbers.
    if (best < 0 && !HasWordBreaks(shape_)) best = largest(1, lo - 1, true);
    if (best < 0) best = std::max(lo, largest(lo, hi, false));
    size = static_cast<float>(best);
  }
  lines = Break(size, rect.width);

  const float lineHeight = shape_.lineHeight * size * lineSpacing;
  if (verticalOverflow == VerticalWrapMode::Truncate) {
    std::size_t keep = 0;
    while (keep < lines.size() && BlockHeight(keep + 1, size) <= rect.height + 0.01f) ++keep;
    lines.resize(keep);
  }
  const float block = BlockHeight(std::max<std::size_t>(lines.size(), 1), size);
  float top = rect.yMax();
  if (Row(alignment) == 1) top = rect.center().y + block * 0.5f;
  if (Row(alignment) == 2) top = rect.yMin() + block;

  layout_.size = size;
  layout_.lineHeight = lineHeight;
  layout_.firstBaseline = top - shape_.ascender * size;
  layout_.lineX.clear();
  layout_.lineOrdered.clear();
  for (const LaidLine& line : lines) {
    layout_.lineOrdered.push_back(std::is_sorted(line.glyphs.begin(), line.glyphs.end(),
                                                 [](const LaidGlyph& a, const LaidGlyph& b) { return a.x < b.x; }));
    const float w = line.width * size;
    float x = rect.xMin();
    if (Column(alignment) == 1) x = rect.center().x - w * 0.5f;
    if (Column(alignment) == 2) x = rect.xMax() - w;
    layout_.lineX.push_back(x);
  }
  layout_.lines = std::move(lines);
  return layout_;
}

// Layout groups ask for the preferred size every frame: both are kept until the text or what
// they depend on changes.
float Text::PreferredWidth() {
  shaped();
  const PreferredKey key{shapeVersion_, fontSize, 0, 0, false};
  if (key == widthKey_) return preferredWidth_;
  const float size = static_cast<float>(std::max(1, fontSize));
  float widest = 0;
  for (const LaidLine& line : BreakLines(shape_, 0)) widest = std::max(widest, line.width * size);
  widthKey_ = key;
  preferredWidth_ = widest;
  return widest;
}

float Text::PreferredHeight(float width) {
  shaped();
  const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  const PreferredKey key{shapeVersion_, fontSize, wrap ? width : 0, lineSpacing, wrap};
  if (key == heightKey_) return preferredHeight_;
  const float size = static_cast<float>(std::max(1, fontSize));
  heightKey_ = key;
  preferredHeight_ = BlockHeight(std::max<std::size_t>(Break(size, width).size(), 1), size);
  return preferredHeight_;
}

Text::Caret Text::CaretAt(std::size_t index) {
  Caret c;
  const float size = layout_.size > 0 ? layout_.size : static_cast<float>(std::max(1, fontSize));
  c.height = (shape_.ascender - shape_.descender) * size;
  c.baseline = layout_.firstBaseline;
  if (layout_.lines.empty()) return c;
  // Code point index → paragraph and offset.
  std::size_t paragraph = 0, offset = index;
  while (paragraph + 1 < shape_.paragraphs.size() && offset > shape_.paragraphs[paragraph].text.size()) {
    offset -= shape_.paragraphs[paragraph].text.size() + 1;
    ++paragraph;
  }
  std::size_t li = 0;
  for (std::size_t i = 0; i < layout_.lines.size(); ++i) {
    const LaidLine& l = layout_.lines[i];
    if (l.paragraph < paragraph || (l.paragraph == paragraph && l.start <= offset)) li = i;
  }
  const LaidLine& line = layout_.lines[li];
  const ShapedParagraph& para = shape_.paragraphs[line.paragraph];
  float x = 0;
  for (std::size_t i = line.start; i < std::min(offset, line.end); ++i) x += para.advance[i];
  c.x = layout_.lineX[li] + x * size;
  c.baseline = layout_.firstBaseline - static_cast<float>(li) * layout_.lineHeight;
  return c;
}

void Text::Populate(UiQuadSink& sink, const Rect& rect, float pixelsPerUnit) {
  if (text_.empty() || !font()) return;
  const Layout& l = LayoutFor(rect);
  const float size = l.size;
  if (size <= 0) return;
  GlyphAtlas& atlas = GlyphAtlas::Get();
  const int pixelSize = std::max(1, static_cast<int>(std::lround(size * pixelsPerUnit)));
  // Canvas units per atlas pixel.
  const float unit = size / static_cast<float>(std::min(pixelSize, GlyphAtlas::kMaxPixelSize));
  const float snap = pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f;
  const auto toPixelGrid = [snap](float v) { return std::round(v * snap) / snap; };
  // Only the lines and glyphs in view are looked up and handed on: a long label costs a frame
  // what its visible part does. A glyph's picture lies within a few em of its pen position.
  Rect view;
  const bool cull = sink.VisibleLocalRect(view);
  const float reach = 4.0f * size;
  std::size_t firstLine = 0, endLine = l.lines.size();
  if (cull && l.lineHeight > 0) {
    const double top = (static_cast<double>(l.firstBaseline) - view.yMax() - reach) / l.lineHeight;
    const double bottom = (static_cast<double>(l.firstBaseline) - view.yMin() + reach) / l.lineHeight;
    if (!(bottom >= 0 && top <= static_cast<double>(endLine))) return;  // out of view (or not a number)
    firstLine = top > 0 ? static_cast<std::size_t>(top) : 0;
    if (bottom + 1 < static_cast<double>(endLine)) endLine = static_cast<std::size_t>(bottom) + 1;
  }
  for (std::size_t i = firstLine; i < endLine; ++i) {
    const float baseline = toPixelGrid(l.firstBaseline - static_cast<float>(i) * l.lineHeight);
    const float x0 = toPixelGrid(l.lineX[i]);
    const std::vector<LaidGlyph>& glyphs = l.lines[i].glyphs;
    auto from = glyphs.begin(), to = glyphs.end();
    if (cull && l.lineOrdered[i]) {
      const float left = (view.xMin() - reach - x0) / size, right = (view.xMax() + reach - x0) / size;
      from = std::partition_point(glyphs.begin(), glyphs.end(), [&](const LaidGlyph& g) { return g.x < left; });
      to = std::partition_point(from, glyphs.end(), [&](const LaidGlyph& g) { return g.x <= right; });
    }
    for (auto it = from; it != to; ++it) {
      const LaidGlyph& g = *it;
      const AtlasGlyph& a = atlas.Find(g.face, g.glyph, pixelSize);
      if (a.empty) continue;
      const float x = toPixelGrid(x0 + g.x * size) + a.left * unit;
      const float y = baseline + g.y * size + a.bottom * unit;
      sink.AddQuad(UiTexture::Atlas(a.page), Rect(x, y, a.width * unit, a.height * unit), a.uv, color());
    }
  }
}

// clang-format off
void Text::Reflect(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text_)
      .Field("style", &Text::style_)
      .Field("font", &Text::font_)
      .Field("fontSize", &Text::fontSize).Range(1, kMaxFontSize)
      .Field("alignment", &Text::alignment)
      .Field("horizontalOverflow", &Text::horizontalOverflow)
      .Field("verticalOverflow", &Text::verticalOverflow)
      .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
      .Field("resizeTextMinSize", &Text::resizeTextMinSize).Range(1, kMaxFontSize)
      .Field("resizeTextMaxSize", &Text::resizeTextMaxSize).Range(1, kMaxFontSize)
      .Field("lineSpacing", &Text::lineSpacing).Positive().Max(10)
      .OnLoad([](Text& text, const GivenFields& given, std::string& why) {
        if (text.style_.empty()) return true;
        const UiTheme* theme = UiTheme::Require(why);
        if (!theme) return false;
        const TextStyle* s = theme->textStyle(text.style_);
        if (!s) {
          why = "unknown text style '" + text.style_ + "' (see " + UiTheme::kPath + ")";
          return false;
        }
        if (!given("font")) text.SetFont(theme->font(s->font));
        if (!given("fontSize")) text.fontSize = s->fontSize;
        if (text.resizeTextForBestFit && !given("resizeTextMaxSize")) text.resizeTextMaxSize = s->fontSize;
        if (!given("color") && !given("themeColor")) {
          Color c = Color::white();
          if (!s->color.empty() && !theme->ColorFor(s->color, c, why)) return false;
          text.SetColor(c);
        }
        return true;
      });
}
// clang-format on

ROLL_ENUM(TextAnchor, {{"UpperLeft", TextAnchor::UpperLeft},
                       {"UpperCenter", TextAnchor::UpperCenter},
                       {"UpperRight", TextAnchor::UpperRight},
                       {"MiddleLeft", TextAnchor::MiddleLeft},
                       {"MiddleCenter", TextAnchor::MiddleCenter},
                       {"MiddleRight", TextAnchor::MiddleRight},
                       {"LowerLeft", TextAnchor::LowerLeft},
                       {"LowerCenter", TextAnchor::LowerCenter},
                       {"LowerRight", TextAnchor::LowerRight}})
ROLL_ENUM(HorizontalWrapMode, {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}})
ROLL_ENUM(VerticalWrapMode, {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}})
ROLL_COMPONENT(Text, roll::Graphic)

}  // namespace roll

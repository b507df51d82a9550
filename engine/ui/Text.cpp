#include "engine/ui/Text.h"

#include "engine/content/Reflection.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiQuadSink.h"
#include "engine/ui/UiTheme.h"

#include <algorithm>
#include <cmath>

namespace roll {
namespace {

// Both helpers rely on TextAnchor listing its values row by row, three to a row: MiddleRight is 5,
// so column 2 and row 1.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }

/// Where on a laid line (em from its left end) the caret before code point `offset` stands:
/// at the leading edge of the character there, which in a right-to-left run is its right edge;
/// at the end of the line, after the trailing edge of its last character.
float CaretOffset(const LaidLine& line, std::size_t offset, int baseLevel) {
  const LaidGlyph* before = nullptr;  // the glyph of the last cluster before the offset
  const LaidGlyph* at = nullptr;      // the glyph of the cluster at the offset
  for (const LaidGlyph& g : line.glyphs) {
    if (g.cluster == offset && (!at || (g.rtl ? g.pen > at->pen : g.pen < at->pen))) at = &g;
    if (g.cluster < offset && (!before || g.cluster > before->cluster ||
                               (g.cluster == before->cluster && (g.rtl ? g.pen < before->pen : g.pen > before->pen))))
      before = &g;
  }
  if (at) return at->rtl ? at->pen + at->advance : at->pen;
  if (before) return before->rtl ? before->pen : before->pen + before->advance;
  // An empty line: its start edge.
  float width = 0;
  for (const LaidGlyph& g : line.glyphs) width = std::max(width, g.pen + g.advance);
  return baseLevel % 2 == 1 ? width : 0.0f;
}

}  // namespace

void Text::SetText(std::string text) {
  key_.clear();
  args_.clear();
  number_.clear();
  text_ = std::move(text);
}

void Text::SetLocalized(LocalText text) {
  number_.clear();
  key_ = std::move(text.key);
  args_ = std::move(text.args);
  localVersion_ = -1;
  Refresh();
}

void Text::SetNumberText(std::string plain) {
  key_.clear();
  args_.clear();
  number_ = std::move(plain);
  localVersion_ = -1;
  Refresh();
}

void Text::Refresh() const {
  if ((key_.empty() && number_.empty()) || localVersion_ == Localization::version()) return;
  if (key_.empty()) {
    text_ = Localization::FormatNumber(number_);
    localVersion_ = Localization::version();
    return;
  }
  LocalText local(key_);
  local.args = args_;
  text_ = Localization::Get(local);
  localVersion_ = Localization::version();
}

const std::string& Text::text() const {
  Refresh();
  return text_;
}

TextDirection Text::direction() const {
  return Localization::RightToLeft() ? TextDirection::RightToLeft : TextDirection::Auto;
}

TextAnchor Text::shownAlignment() const {
  const RectTransform* r = rectTransform();
  if (!r || !r->mirrored() || Column(alignment) == 1) return alignment;
  return static_cast<TextAnchor>(Row(alignment) * 3 + (2 - Column(alignment)));
}

const Font* Text::font() const {
  if (const Font* f = font_.get()) return f;
  return Font::Default();
}

const ShapedText& Text::shaped() {
  const Font* f = font();
  Refresh();
  const TextDirection dir = direction();
  if (!hasShape_ || shapedFont_ != f || shapedText_ != text_ || shapedDirection_ != dir) {
    static const std::vector<FontFace*> kNone;
    shape_ = ShapeText(text_, f ? f->chain() : kNone, dir);
    shapedText_ = text_;
    shapedFont_ = f;
    shapedDirection_ = dir;
    hasShape_ = true;
    ++shapeVersion_;
  }
  return shape_;
}

int Text::Scaled(int size) const {
  const float scale = style_.empty() ? 1.0f : UiTheme::textScale();
  return std::max(1, static_cast<int>(static_cast<float>(size) * scale));
}

std::vector<LaidLine> Text::Break(float size, float width) const {
  // Advances are in em, so the width is divided by the size: 140 units at size 14 allow 10 em.
  // BreakLines() takes 0 as no limit.
  const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  // A rect of no width does not wrap: nothing would fit, and the caller asked for no rect.
  return BreakLines(shape_, wrap && width > 0 && size > 0 ? width / size : 0.0f);
}

float Text::BlockHeight(std::size_t lineCount, float size) const {
  if (lineCount == 0) return 0;
  const float asc = shape_.ascender, desc = shape_.descender;
  // The first line counts from ascender to descender and each further one adds a line step. With
  // ascender 0.8, descender -0.2, line height 1.2, size 10 and spacing 1, three lines take 10 + 2
  // * 12 = 34.
  return (asc - desc) * size + static_cast<float>(lineCount - 1) * shape_.lineHeight * size * lineSpacing;
}

const Text::Layout& Text::LayoutFor(const Rect& rect) {
  shaped();
  const TextAnchor shown = shownAlignment();
  const LayoutKey key{shapeVersion_,
                      rect.x,
                      rect.y,
                      rect.width,
                      rect.height,
                      Scaled(fontSize),
                      Scaled(resizeTextMinSize),
                      Scaled(resizeTextMaxSize),
                      resizeTextForBestFit,
                      horizontalOverflow == HorizontalWrapMode::Wrap,
                      verticalOverflow == VerticalWrapMode::Truncate,
                      shown,
                      lineSpacing};
  if (key == layoutKey_) return layout_;
  layoutKey_ = key;
  const int minSize = key.minSize, maxSize = key.maxSize;

  float size = static_cast<float>(key.fontSize);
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
    const int lo = std::max(1, std::min(minSize, maxSize)), hi = std::max(lo, maxSize);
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
  if (Row(shown) == 1) top = rect.center().y + block * 0.5f;
  if (Row(shown) == 2) top = rect.yMin() + block;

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
    if (Column(shown) == 1) x = rect.center().x - w * 0.5f;
    if (Column(shown) == 2) x = rect.xMax() - w;
    layout_.lineX.push_back(x);
  }
  layout_.lines = std::move(lines);
  return layout_;
}

// Layout groups ask for the preferred size every frame: both are kept until the text or what
// they depend on changes.
float Text::PreferredWidth() {
  shaped();
  const PreferredKey key{shapeVersion_, Scaled(fontSize), 0, 0, false};
  if (key == widthKey_) return preferredWidth_;
  const float size = static_cast<float>(key.fontSize);
  float widest = 0;
  for (const LaidLine& line : BreakLines(shape_, 0)) widest = std::max(widest, line.width * size);
  widthKey_ = key;
  preferredWidth_ = widest;
  return widest;
}

float Text::PreferredHeight(float width) {
  shaped();
  const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  const PreferredKey key{shapeVersion_, Scaled(fontSize), wrap ? width : 0, lineSpacing, wrap};
  if (key == heightKey_) return preferredHeight_;
  const float size = static_cast<float>(key.fontSize);
  heightKey_ = key;
  preferredHeight_ = BlockHeight(std::max<std::size_t>(Break(size, width).size(), 1), size);
  return preferredHeight_;
}

Text::Caret Text::CaretAt(std::size_t index) {
  Caret c;
  const float size = layout_.size > 0 ? layout_.size : static_cast<float>(Scaled(fontSize));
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
  c.x = layout_.lineX[li] + CaretOffset(line, offset, shape_.paragraphs[line.paragraph].baseLevel) * size;
  c.baseline = layout_.firstBaseline - static_cast<float>(li) * layout_.lineHeight;
  return c;
}

bool Text::CharacterSpan(std::size_t index, float& left, float& right, float& baseline) {
  std::size_t paragraph = 0, offset = index;
  while (paragraph + 1 < shape_.paragraphs.size() && offset > shape_.paragraphs[paragraph].text.size()) {
    offset -= shape_.paragraphs[paragraph].text.size() + 1;
    ++paragraph;
  }
  const float size = layout_.size;
  for (std::size_t li = 0; li < layout_.lines.size(); ++li) {
    const LaidLine& line = layout_.lines[li];
    if (line.paragraph != paragraph || offset < line.start || offset >= line.end) continue;
    const ShapedParagraph& para = shape_.paragraphs[paragraph];
    // The cluster holding the character: the nearest cluster start at or before it.
    std::size_t cluster = offset;
    while (cluster > line.start && !para.clusterStart[cluster]) --cluster;
    bool found = false;
    float x0 = 0, x1 = 0;
    for (const LaidGlyph& g : line.glyphs)
      if (g.cluster == cluster) {
        x0 = found ? std::min(x0, g.pen) : g.pen;
        x1 = found ? std::max(x1, g.pen + g.advance) : g.pen + g.advance;
        found = true;
      }
    if (!found) return false;
    left = layout_.lineX[li] + x0 * size;
    right = layout_.lineX[li] + x1 * size;
    baseline = layout_.firstBaseline - static_cast<float>(li) * layout_.lineHeight;
    return true;
  }
  return false;
}

void Text::Populate(UiQuadSink& sink, const Rect& rect, float pixelsPerUnit) {
  if (text().empty() || !font()) return;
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
      .Field("key", &Text::key_)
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
        // Only where this entry names the style: an override of a copy's size keeps its style.
        if (text.style_.empty() || !given("style")) return true;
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
      })
      .Check([](const Text& text, std::string& why) {
        if (text.key_.empty() || Localization::HasKey(text.key_)) return true;
        why = Localization::EnsureLoaded() ? "the key '" + text.key_ + "' is in no string table"
                                           : "the label names the key '" + text.key_ + "', but the content has no " +
                                                 Localization::kLanguageList;
        return false;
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

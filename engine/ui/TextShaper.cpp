#include "engine/ui/TextShaper.h"

#include "engine/ui/Utf8.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>

namespace roll {
namespace {

// Width in em of a character that no face has; at size 20 it takes 12 units.
constexpr float kBoxAdvance = 0.6f;

bool IsDefaultIgnorable(char32_t c) {
  return (c >= 0x200B && c <= 0x200F) || (c >= 0x2060 && c <= 0x2064) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF ||
         c == 0x034F || (c >= 0xE0000 && c <= 0xE0FFF);
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0x00A0 || c == 0x2009 || c == 0x202F; }

/// A space a line may break after: not a no-break space (a digit group's mark in French and
/// Russian numbers, "12 345").
bool IsBreakSpace(char32_t c) { return IsSpace(c) && c != 0x00A0 && c != 0x202F; }

// Text in these ranges is written without spaces, so BreakLines() may break before and after such
// a character.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

/// A hyphen a line may break after: one inside a word, not a minus sign before a number.
bool IsHyphen(const std::u32string& t, std::size_t i) { return t[i] == '-' && i > 0 && !IsSpace(t[i - 1]); }

/// Embedding levels by the Unicode bidi algorithm (explicit embeddings and isolates, paired
/// brackets), and the paragraph's level: odd reads right to left.
std::vector<int> ResolveLevels(const std::u32string& text, TextDirection direction, int& base) {
  const std::size_t n = text.size();
  base = direction == TextDirection::RightToLeft ? 1 : 0;
  std::vector<int> levels(n, base);
  if (n == 0) return levels;
  const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
  const auto len = static_cast<FriBidiStrIndex>(n);
  std::vector<FriBidiCharType> types(n);
  std::vector<FriBidiBracketType> brackets(n);
  std::vector<FriBidiLevel> raw(n);
  fribidi_get_bidi_types(chars, len, types.data());
  fribidi_get_bracket_types(chars, len, types.data(), brackets.data());
  // Weak directions: the first strong letter decides; text without one (a number) reads in the
  // direction asked for.
  FriBidiParType par = direction == TextDirection::RightToLeft   ? FRIBIDI_PAR_WRTL
                       : direction == TextDirection::LeftToRight ? FRIBIDI_PAR_WLTR
                                                                 : FRIBIDI_PAR_ON;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &par, raw.data()) == 0) return levels;
  base = FRIBIDI_IS_RTL(par) ? 1 : 0;
  for (std::size_t i = 0; i < n; ++i) levels[i] = raw[i];
  return levels;
}

}  // namespace

ShapedText ShapeText(std::string_view utf8, const std::vector<FontFace*>& faces, TextDirection direction) {
  ShapedText out;
  if (!faces.empty()) {
    out.ascender = faces.front()->ascender();
    out.descender = faces.front()->descender();
    out.lineHeight = faces.front()->lineHeight();
  }
  const std::u32string all = utf8::Decode(utf8);
  hb_unicode_funcs_t* ufuncs = hb_unicode_funcs_get_default();

  std::size_t begin = 0;
  while (begin <= all.size()) {
    std::size_t end = all.find(U'\n', begin);
    if (end == std::u32string::npos) end = all.size();
    ShapedParagraph para;
    para.text = all.substr(begin, end - begin);
    if (!para.text.empty() && para.text.back() == U'\r') para.text.pop_back();
    const std::u32string& t = para.text;
    const std::size_t n = t.size();
    para.advance.assign(n, 0.0f);
    para.clusterStart.assign(n, 0);
    const std::vector<int> levels = ResolveLevels(t, direction, para.baseLevel);

    // Face and script of each character; spaces, marks and punctuation stay with the run
    // before them when that face has them.
    std::vector<int> face(n, -1);
    std::vector<hb_script_t> script(n, HB_SCRIPT_COMMON);
    for (std::size_t i = 0; i < n; ++i) {
      const char32_t c = t[i];
      script[i] = hb_unicode_script(ufuncs, c);
      const bool weak = script[i] == HB_SCRIPT_COMMON || script[i] == HB_SCRIPT_INHERITED;
      // Joiners and variation selectors (an emoji's U+FE0F) go with the character before them
      // whether or not its face has them: shaping leaves them out, where a face of their own
      // would draw a box.
      if (IsDefaultIgnorable(c) && i > 0 && face[i - 1] >= 0) {
        face[i] = face[i - 1];
        script[i] = script[i - 1];
        continue;
      }
      if (weak && i > 0 && face[i - 1] >= 0 && faces[static_cast<std::size_t>(face[i - 1])]->HasCharacter(c)) {
        face[i] = face[i - 1];
        script[i] = script[i - 1];
        continue;
      }
      for (std::size_t f = 0; f < faces.size(); ++f)
        if (faces[f]->HasCharacter(c)) {
          face[i] = static_cast<int>(f);
          break;
        }
      if (weak && i > 0) script[i] = script[i - 1];
    }
    for (std::size_t i = n; i-- > 1;)  // leading weak characters take the script after them
      if ((script[i - 1] == HB_SCRIPT_COMMON || script[i - 1] == HB_SCRIPT_INHERITED) && face[i - 1] == face[i])
        script[i - 1] = script[i];

    for (std::size_t i = 0; i < n;) {
      std::size_t j = i + 1;
      while (j < n && levels[j] == levels[i] && face[j] == face[i] && script[j] == script[i]) ++j;
      ShapedParagraph::Run run;
      run.level = levels[i];
      run.start = i;
      run.end = j;
      const bool rtl = levels[i] % 2 == 1;
      if (face[i] >= 0) {
        faces[static_cast<std::size_t>(face[i])]->Shape(t, i, j - i, rtl, static_cast<std::uint32_t>(script[i]),
                                                        run.glyphs);
      } else {
        for (std::size_t k = i; k < j; ++k) {
          ShapedGlyph g;
          g.cluster = static_cast<std::uint32_t>(k);
          g.advance = kBoxAdvance;
          run.glyphs.push_back(g);
        }
        if (rtl) std::reverse(run.glyphs.begin(), run.glyphs.end());
      }
      for (const ShapedGlyph& g : run.glyphs) {
        const std::size_t c = std::min<std::size_t>(g.cluster, n - 1);
        para.advance[c] += g.advance;
        para.clusterStart[c] = 1;
      }
      para.runs.push_back(std::move(run));
      i = j;
    }
    out.paragraphs.push_back(std::move(para));
    if (end >= all.size()) break;
    begin = end + 1;
  }
  return out;
}

bool HasWordBreaks(const ShapedText& text) {
  for (const ShapedParagraph& para : text.paragraphs)
    for (std::size_t i = 0; i < para.text.size(); ++i)
      if (IsBreakSpace(para.text[i]) || IsHyphen(para.text, i) || IsCjk(para.text[i])) return true;
  return false;
}

std::vector<LaidLine> BreakLines(const ShapedText& text, float maxWidth) {
  std::vector<LaidLine> lines;
  for (std::size_t p = 0; p < text.paragraphs.size(); ++p) {
    const ShapedParagraph& para = text.paragraphs[p];
    const std::u32string& t = para.text;
    const std::size_t n = t.size();

    // Greedy breaking over logical code points.
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    std::vector<char> cutInWord;
    std::size_t start = 0;
    while (true) {
      float width = 0;
      std::size_t lastBreak = start;  // a break opportunity after start, or start for none
      std::size_t i = start;
      for (; i < n; ++i) {
        const float w = para.advance[i];
        if (maxWidth > 0 && width + w > maxWidth && i > start && !IsSpace(t[i]) && para.clusterStart[i]) break;
        width += w;
        if (IsBreakSpace(t[i]) || IsHyphen(t, i) || IsCjk(t[i]) || (i + 1 < n && IsCjk(t[i + 1]))) lastBreak = i + 1;
      }
      if (i >= n) {
        ranges.emplace_back(start, n);
        cutInWord.push_back(0);
        break;
      }
      const bool inWord = !(lastBreak > start && lastBreak <= i);
      std::size_t cut = inWord ? i : lastBreak;
      // Never split a cluster; a lone cluster wider than the line takes the line anyway.
      while (cut > start && cut < n && !para.clusterStart[cut]) --cut;
      if (cut == start) {
        cut = start + 1;
        while (cut < n && !para.clusterStart[cut]) ++cut;
      }
      ranges.emplace_back(start, cut);
      cutInWord.push_back(inWord);
      start = cut;
    }

    // Every line is laid out from the runs and glyphs that fall on it, found in one pass over
    // the paragraph: a line that looked through every run and glyph would make long text cost
    // the square of its length.
    const std::size_t first = lines.size();
    for (std::size_t k = 0; k < ranges.size(); ++k) {
      LaidLine line;
      line.paragraph = p;
      line.start = ranges[k].first;
      line.end = ranges[k].second;
      line.endsInWord = cutInWord[k];
      lines.push_back(std::move(line));
    }
    std::vector<std::uint32_t> lineOf(n);
    for (std::size_t k = 0; k < ranges.size(); ++k)
      for (std::size_t i = ranges[k].first; i < ranges[k].second; ++i) lineOf[i] = static_cast<std::uint32_t>(k);
    // Per line: the runs it overlaps, in logical order, each with its glyphs on the line in the
    // run's (visual) order.
    struct Piece {
      const ShapedParagraph::Run* run;
      std::vector<const ShapedGlyph*> glyphs;
    };
    std::vector<std::vector<Piece>> pieces(ranges.size());
    for (const auto& run : para.runs) {
      if (run.end <= run.start) continue;
      const std::uint32_t from = lineOf[run.start], to = lineOf[run.end - 1];
      for (std::uint32_t k = from; k <= to; ++k) pieces[k].push_back({&run, {}});
      for (const ShapedGlyph& g : run.glyphs) {
        if (g.cluster >= n) continue;
        const std::uint32_t k = lineOf[g.cluster];
        if (k < from || k > to) continue;
        pieces[k].back().glyphs.push_back(&g);  // this run is the last piece of each of its lines
      }
    }

    for (std::size_t k = 0; k < ranges.size(); ++k) {
      LaidLine& line = lines[first + k];
      const std::size_t a = line.start, b = line.end;
      std::size_t trimmed = b;
      while (trimmed > a && IsSpace(t[trimmed - 1])) --trimmed;
      for (std::size_t i = a; i < trimmed; ++i) line.width += para.advance[i];

      // Runs of the line in logical order, then reversed per level for display.
      std::vector<Piece>& runs = pieces[k];
      int maxLevel = 0, minOdd = 99;
      for (const Piece& piece : runs) {
        maxLevel = std::max(maxLevel, piece.run->level);
        if (piece.run->level % 2 == 1) minOdd = std::min(minOdd, piece.run->level);
      }
      for (int level = maxLevel; level >= minOdd && level >= 1; --level) {
        for (std::size_t i = 0; i < runs.size();) {
          if (runs[i].run->level < level) {
            ++i;
            continue;
          }
          std::size_t j = i;
          while (j < runs.size() && runs[j].run->level >= level) ++j;
          std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(j));
          i = j;
        }
      }
      float x = 0;
      for (const Piece& piece : runs)
        for (const ShapedGlyph* g : piece.glyphs) {
          if (!IsSpace(t[g->cluster]) || g->cluster < trimmed)
            line.glyphs.push_back(
                {g->face, g->glyph, g->cluster, x + g->xOffset, g->yOffset, x, g->advance, piece.run->level % 2 == 1});
          x += g->advance;
        }
    }
  }
  return lines;
}

}  // namespace roll

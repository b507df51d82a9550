#include "UiFixture.h"

#include "engine/content/ContentLoader.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/NumberText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextShaper.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiQuadSink.h"
#include "engine/ui/Utf8.h"

#include <filesystem>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

using namespace roll;

namespace {

const std::vector<FontFace*>& Chain() {
  const Font* f = Font::Default();
  static const std::vector<FontFace*> none;
  return f ? f->chain() : none;
}

/// The x of the glyph of each cluster on a line.
std::map<std::uint32_t, float> XByCluster(const LaidLine& line) {
  std::map<std::uint32_t, float> out;
  for (const LaidGlyph& g : line.glyphs) out.emplace(g.cluster, g.x);
  return out;
}

}  // namespace

class TextTest : public UiTest {
protected:
  void SetUp() override {
    if (Chain().empty()) GTEST_SKIP() << "DejaVu Sans is not installed (scripts/bootstrap installs it)";
  }
};

TEST_F(TextTest, MixedLatinAndHebrewShapeRightToLeftRunsInPlace) {
  // "abc שלום def": the Hebrew word is one right-to-left run between two left-to-right ones.
  const ShapedText s = ShapeText("abc \u05E9\u05DC\u05D5\u05DD def", Chain());
  ASSERT_EQ(s.paragraphs.size(), 1u);
  const ShapedParagraph& p = s.paragraphs[0];
  EXPECT_EQ(p.baseLevel, 0);
  bool sawRtl = false;
  for (const auto& run : p.runs) {
    if (run.level % 2 == 1) {
      sawRtl = true;
      EXPECT_EQ(run.start, 4u);
      EXPECT_EQ(run.end, 8u);
      // Shaped right to left: the first glyph drawn (leftmost) is the last letter.
      ASSERT_FALSE(run.glyphs.empty());
      EXPECT_EQ(run.glyphs.front().cluster, 7u);
      EXPECT_EQ(run.glyphs.back().cluster, 4u);
    }
  }
  EXPECT_TRUE(sawRtl);
  const auto lines = BreakLines(s, 0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].glyphs.size(), 12u);  // the spaces are glyphs too
  for (std::size_t i = 1; i < lines[0].glyphs.size(); ++i) EXPECT_GE(lines[0].glyphs[i].x, lines[0].glyphs[i - 1].x);
  // On screen: abc, then the Hebrew word read from the right, then def.
  auto x = XByCluster(lines[0]);
  EXPECT_LT(x[2], x[7]);
  EXPECT_LT(x[7], x[4]);
  EXPECT_LT(x[4], x[9]);
}

TEST_F(TextTest, HebrewParagraphReadsFromTheRight) {
  // The base direction comes from the first strong letter. Left-to-right words stand as
  // blocks left of the Hebrew before them; digits after Hebrew stand left of it and still
  // read left to right.
  const ShapedText s = ShapeText("\u05E9\u05DC\u05D5\u05DD world 42", Chain());
  EXPECT_EQ(s.paragraphs[0].baseLevel, 1);
  auto x = XByCluster(BreakLines(s, 0)[0]);
  EXPECT_LT(x[5], x[11]);   // w, then 4
  EXPECT_LT(x[11], x[12]);  // 4, then 2
  EXPECT_LT(x[12], x[3]);   // then the Hebrew, its last letter leftmost
  EXPECT_LT(x[3], x[0]);

  auto y = XByCluster(BreakLines(ShapeText("\u05E9\u05DC\u05D5\u05DD 42", Chain()), 0)[0]);
  EXPECT_LT(y[5], y[6]);
  EXPECT_LT(y[6], y[3]);
}

TEST_F(TextTest, InvisibleFormatCharactersTakeNoDirection) {
  // A byte-order mark or a joiner before Latin text once made the paragraph right to left; the
  // marks that name a direction still do.
  const std::pair<const char*, int> cases[] = {
      {"\uFEFFabc 12", 0}, {"\u200Dabc", 0}, {"\u200B\u05E9\u05DC", 1}, {"\u200Fabc", 1}, {"\u200E\u05E9", 0}};
  for (auto [text, base] : cases) EXPECT_EQ(ShapeText(text, Chain()).paragraphs[0].baseLevel, base) << text;
}

TEST_F(TextTest, GlyphNoFontHasDrawsTheBox) {
  // U+10FFFD is a private-use character no installed font draws.
  const ShapedText s = ShapeText("a\U0010FFFDb", Chain());
  const auto lines = BreakLines(s, 0);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].glyphs.size(), 3u);
  EXPECT_NE(lines[0].glyphs[0].face, nullptr);
  EXPECT_EQ(lines[0].glyphs[1].face, nullptr);
  EXPECT_GT(lines[0].glyphs[2].x, lines[0].glyphs[1].x + 0.3f);  // the box takes room
  const AtlasGlyph& box = GlyphAtlas::Get().Find(nullptr, 0, 32);
  EXPECT_FALSE(box.empty);
  EXPECT_GT(box.width, 8);

  // Drawn by a label: three quads, one of them the box.
  Canvas* canvas = MakeCanvas();
  auto* label = Box(canvas->gameObject(), "Label", {0, 0}, {400, 100})->gameObject()->AddComponent<Text>();
  label->SetText("a\U0010FFFDb");
  label->fontSize = 32;
  UiDrawList list;
  UiStats stats;
  UiSystem::BuildDrawList(1080, 1920, list, &stats);
  EXPECT_EQ(stats.quads, 3);
}

TEST_F(TextTest, AnyBytesShapeWithoutACrash) {
  const std::string cases[] = {"\xff\xfe\xfd",
                               "\xc3",
                               "\xe2\x82",
                               "\xf0\x9f\x98",
                               "\xed\xa0\x80",
                               "\xc0\xaf",
                               std::string("a\0b", 3),
                               "\u0301\u0301 combining marks first",
                               "\u200F\u202E override marks",
                               "\n\n\n",
                               "",
                               "مرحبا بالعالم 123 hello",
                               "你好，世界",
                               "Привет, мир"};
  for (const std::string& text : cases) {
    const ShapedText s = ShapeText(text, Chain());
    for (float width : {0.0f, 0.5f, 3.0f}) {
      const auto lines = BreakLines(s, width);
      EXPECT_FALSE(lines.empty());
    }
  }
}

TEST_F(TextTest, RandomBytesAndScriptMixesLayOutInsideTheirLines) {
  // Pieces of many scripts and broken sequences, glued at random, laid out at random widths.
  const char* pieces[] = {"a",        " ", "\xd7\xa9", "\xd9\x85",         "\xe4\xbd\xa0", "\xff",
                          "\xcc\x81", "1", "\n",       "\xf0\x9f\x98\x80", "\xe2\x80\x8f", "-",
                          "\xc3"};
  std::uint32_t seed = 7;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int n = static_cast<int>(next() % 40);
    for (int i = 0; i < n; ++i) text += pieces[next() % std::size(pieces)];
    const ShapedText s = ShapeText(text, Chain());
    const float width = static_cast<float>(next() % 8) * 0.5f;
    for (const LaidLine& line : BreakLines(s, width)) {
      ASSERT_LT(line.paragraph, s.paragraphs.size());
      ASSERT_LE(line.end, s.paragraphs[line.paragraph].text.size());
      for (const LaidGlyph& g : line.glyphs) ASSERT_LT(g.cluster, s.paragraphs[line.paragraph].text.size());
    }
  }
}

TEST_F(TextTest, KerningAndFallbackFaces) {
  // DejaVu kerns "AV": the pair is narrower than the two letters apart.
  auto width = [](const char* t) {
    const auto lines = BreakLines(ShapeText(t, Chain()), 0);
    return lines[0].width;
  };
  EXPECT_LT(width("AV"), width("A") + width("V") - 0.01f);
  // Chinese comes from the fallback face when DejaVu lacks it.
  if (Chain().size() > 1) {
    const auto lines = BreakLines(ShapeText("a你", Chain()), 0);
    ASSERT_EQ(lines[0].glyphs.size(), 2u);
    EXPECT_EQ(lines[0].glyphs[0].face, Chain()[0]);
    EXPECT_EQ(lines[0].glyphs[1].face, Chain()[1]);
  }
}

TEST_F(TextTest, WrapsAtSpacesAndBreaksLongWords) {
  const ShapedText s = ShapeText("aaa bbb\nccccccccc", Chain());
  const float a3 = BreakLines(ShapeText("aaa", Chain()), 0)[0].width;
  const auto lines = BreakLines(s, a3 * 1.5f);
  ASSERT_EQ(lines.size(), 4u);  // "aaa ", "bbb", then the long word cut in two
  EXPECT_EQ(lines[0].end, 4u);
  EXPECT_NEAR(lines[0].width, a3, 1e-4f);  // the trailing space does not count
  EXPECT_EQ(lines[2].paragraph, 1u);
  for (const LaidLine& l : lines) EXPECT_LE(l.width, a3 * 1.5f + 1e-4f);
}

TEST_F(TextTest, BestFitShrinksToTheRect) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = Box(canvas->gameObject(), "Label", {0, 0}, {300, 60});
  auto* label = rt->gameObject()->AddComponent<Text>();
  label->SetText("A line far too long for its box");
  label->horizontalOverflow = HorizontalWrapMode::Overflow;
  label->resizeTextForBestFit = true;
  label->resizeTextMinSize = 8;
  label->resizeTextMaxSize = 60;
  UiSystem::LayoutAll(1080, 1920);
  const auto& layout = label->LayoutFor(rt->rect());
  EXPECT_LT(layout.size, 30);
  EXPECT_GE(layout.size, 8);
  ASSERT_EQ(layout.lines.size(), 1u);
  EXPECT_LE(layout.lines[0].width * layout.size, 300.01f);
  EXPECT_GT(layout.lines[0].width * (layout.size + 1), 300.0f);  // one more would not fit
  label->SetText("Fits");
  EXPECT_GT(label->LayoutFor(rt->rect()).size, 40);
}

TEST_F(TextTest, BestFitKeepsNumbersWholeOnOneLine) {
  // The coin counter's box: best fit between 28 and 62.
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = Box(canvas->gameObject(), "Coins", {0, 0}, {300, 110});
  auto* label = rt->gameObject()->AddComponent<Text>();
  label->alignment = TextAnchor::MiddleCenter;
  label->resizeTextForBestFit = true;
  label->resizeTextMinSize = 28;
  label->resizeTextMaxSize = 62;
  UiSystem::LayoutAll(1080, 1920);
  const struct {
    double value;
    bool fullSize;
  } cases[] = {{1250, true}, {0, true}, {12345680, false}, {3.4028235e38, false}, {-1e30, false}};
  for (const auto& c : cases) {
    label->SetText(NumberToText(c.value));
    const auto& layout = label->LayoutFor(rt->rect());
    ASSERT_EQ(layout.lines.size(), 1u) << label->text();  // never cut across lines
    EXPECT_LE(layout.lines[0].width * layout.size, 300.01f) << label->text();
    if (c.fullSize) {
      EXPECT_EQ(layout.size, 62) << label->text();  // ordinary numbers show as before
    }
  }
  // Words that do not fit even at the smallest size still wrap at it.
  label->SetText("far too many words for so small a box to hold them all at once");
  EXPECT_EQ(label->LayoutFor(rt->rect()).size, 28);
  EXPECT_GT(label->LayoutFor(rt->rect()).lines.size(), 1u);
}

TEST(NumberToText, ShortestTextWithSevenSignificantDigits) {
  const std::pair<double, const char*> cases[] = {
      {150, "150"},
      {150.5, "150.5"},
      {0, "0"},
      {-0.0, "0"},
      {0.1f, "0.1"},
      {-2.5, "-2.5"},
      {1234567, "1234567"},
      {12345678, "12345680"},
      {0.000125, "0.000125"},
      {1.0 / 3, "0.3333333"},
      {1e9, "1000000000"},
      {99.99999999, "100"},
  };
  for (auto [value, text] : cases) EXPECT_EQ(NumberToText(value), text) << value;
}

TEST(Utf8, DecodesAnyBytesAndStepsOverWholeCharacters) {
  EXPECT_EQ(utf8::Decode("a\xff"
                         "b"),
            U"a\uFFFDb");
  EXPECT_EQ(utf8::Decode("\xe2\x82"), U"\uFFFD\uFFFD");
  EXPECT_EQ(utf8::Decode("\xed\xa0\x80"), U"\uFFFD\uFFFD\uFFFD");  // a surrogate is not a character
  EXPECT_EQ(utf8::Sanitize("ok\xc0\xaf"), "ok\xEF\xBF\xBD\xEF\xBF\xBD");
  const std::string s = "aé日😀";
  EXPECT_EQ(utf8::Length(s), 4u);
  EXPECT_EQ(utf8::Previous(s, s.size()), s.size() - 4);
  EXPECT_EQ(utf8::Previous(s, 3), 1u);
  EXPECT_EQ(utf8::Next(s, 1), 3u);
  EXPECT_EQ(utf8::OffsetOf(s, 3), 6u);
  EXPECT_EQ(utf8::Encode(utf8::Decode(s)), s);
}

namespace {

/// Mixed text for long layouts: Latin, a right-to-left word with digits, CJK, punctuation.
std::string LongMixedText(std::size_t bytes) {
  const std::string pieces[] = {"racer ", "\u05E9\u05DC\u05D5\u05DD 42 ", "\u8D5B\u8F66\u624B", "well-known ", "go! "};
  std::string s;
  for (std::size_t i = 0; s.size() < bytes; ++i) s += pieces[i % 5];
  return s;
}

/// The quads of a label laid out in `rect` of a 1080 × 1920 screen, at one pixel a unit.
std::vector<UiVertex> DrawLabel(Text& label, const Rect& rect) {
  UiQuadSink sink;
  sink.Reset(1080, 1920);
  sink.BeginGraphic(Matrix4x4::identity(), Color::white(), nullptr);
  label.Populate(sink, rect, 1.0f);
  UiDrawList list;
  sink.Finish(list);
  return list.vertices;
}

void ExpectSameQuads(const std::vector<UiVertex>& got, const std::vector<UiVertex>& want, std::size_t count) {
  ASSERT_GE(got.size(), count);
  ASSERT_GE(want.size(), count);
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1.01f) << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1.01f) << i;
    EXPECT_EQ(got[i].u, want[i].u) << i;
  }
}

}  // namespace

TEST_F(TextTest, LongWrappedTextPutsEveryGlyphOnceOnItsLine) {
  const ShapedText s = ShapeText(LongMixedText(60000), Chain());
  ASSERT_EQ(s.paragraphs.size(), 1u);
  const ShapedParagraph& p = s.paragraphs[0];
  std::size_t glyphs = 0, spaces = 0;
  for (const auto& run : p.runs) glyphs += run.glyphs.size();
  const float maxWidth = 9.5f;
  const auto lines = BreakLines(s, maxWidth);
  ASSERT_GT(lines.size(), 1000u);
  std::size_t next = 0, laid = 0;
  for (const LaidLine& line : lines) {
    ASSERT_EQ(line.start, next);  // the lines cover the paragraph in order, without gaps
    ASSERT_GT(line.end, line.start);
    next = line.end;
    EXPECT_LE(line.width, maxWidth + 1e-3f);
    float lastX = -1;
    for (const LaidGlyph& g : line.glyphs) {
      ASSERT_GE(g.cluster, line.start);
      ASSERT_LT(g.cluster, line.end);
      EXPECT_GE(g.x, lastX);  // drawn left to right, right-to-left runs included
      lastX = g.x;
    }
    laid += line.glyphs.size();
    for (std::size_t i = line.end; i > line.start && p.text[i - 1] == ' '; --i) ++spaces;  // trailing: not drawn
  }
  EXPECT_EQ(next, p.text.size());
  EXPECT_EQ(laid + spaces, glyphs);
}

TEST_F(TextTest, LongLabelDrawsTheGlyphsInViewAsAShortOneDoes) {
  Canvas* canvas = MakeCanvas();
  auto* label = Box(canvas->gameObject(), "Label", {0, 0}, {100, 100})->gameObject()->AddComponent<Text>();
  label->fontSize = 40;
  auto* reference = Box(canvas->gameObject(), "Reference", {0, 0}, {100, 100})->gameObject()->AddComponent<Text>();
  reference->fontSize = 40;

  // One line running far off the right of the screen.
  label->horizontalOverflow = reference->horizontalOverflow = HorizontalWrapMode::Overflow;
  const std::string head = "Quick brown fox ";
  reference->SetText(head);
  label->SetText(head + std::string(200000, 'x'));
  const Rect row(20, 900, 1040, 100);
  const auto want = DrawLabel(*reference, row);
  const auto got = DrawLabel(*label, row);
  ExpectSameQuads(got, want, want.size());
  EXPECT_LT(got.size(), 4u * 100u);  // about 40 x's reach the screen's edge

  // Many lines, the first hundred above the top of the screen.
  std::string lines, shown;
  for (int i = 0; i < 3000; ++i) {
    const std::string line = "LINE " + std::to_string(i) + "\n";
    lines += line;
    if (i >= 100 && i < 130) shown += line;
  }
  label->SetText(lines);
  reference->SetText(shown);
  const float lineHeight = label->LayoutFor(Rect(0, 0, 1000, 100)).lineHeight;
  const float top = 1925;  // line 100 shows whole; line 99, without descenders, lies above the screen
  const auto near = DrawLabel(*reference, Rect(20, top - 2000, 1000, 2000));
  const auto far = DrawLabel(*label, Rect(20, top + 100 * lineHeight - 200000, 1000, 200000));
  ASSERT_GT(near.size(), 0u);
  ExpectSameQuads(far, near, near.size());
}

TEST_F(TextTest, FontFacesKeepToTheFontFolderAndToFiles) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("roll_fonts_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "truetype");
  fs::copy_file(Chain().front()->file(), root / "truetype/Sans.ttf");
  fs::create_symlink(root / "truetype/Sans.ttf", root / "truetype/Alias.ttf");
  fs::create_symlink("/etc/hostname", root / "truetype/Escape.ttf");
  ASSERT_EQ(::mkfifo((root / "truetype/Fifo.ttf").c_str(), 0600), 0);
  const struct {
    std::string face;
    bool inside;
  } cases[] = {
      {"truetype/Sans.ttf", true},    {(root / "truetype/Sans.ttf").string(), true},
      {"truetype/Alias.ttf", true},  // a link that stays in the folder
      {"truetype/Escape.ttf", false}, {"truetype/../../Sans.ttf", false},
      {"/etc/hostname", false},       {"", false},
  };
  for (const auto& c : cases) {
    std::string reason;
    const std::string file = Font::FaceFile(c.face, reason, root);
    EXPECT_EQ(!file.empty(), c.inside) << c.face << ": " << reason;
    if (!c.inside) {
      EXPECT_NE(reason.find("is not under"), std::string::npos) << reason;
    }
  }
  // A FIFO, a device or a folder in place of a font file is refused at once.
  for (const fs::path& p : {root / "truetype/Fifo.ttf", fs::path("/dev/zero"), root / "truetype"}) {
    std::string reason;
    EXPECT_EQ(FontFace::Open(p.string(), &reason), nullptr) << p;
    EXPECT_NE(reason.find("not a regular file"), std::string::npos) << reason;
  }
  std::string reason;
  EXPECT_NE(FontFace::Open(Font::FaceFile("truetype/Alias.ttf", reason, root), &reason), nullptr) << reason;
  fs::remove_all(root);
}

TEST_F(TextTest, EmojiInANameDrawFromTheEmojiFaceOfEveryFont) {
  ContentLoader::Init(ROLL_CONTENT_DIR);
  const Font* fonts[] = {Font::Default(), ContentLoader::Get().LoadAsset<Font>("assets/fonts/text.json"),
                         ContentLoader::Get().LoadAsset<Font>("assets/fonts/display.json")};
  // Faces, a car, a flag, a thumb, and a heart with the emoji variation selector.
  const std::string name = "Zo\u00EB \U0001F600\U0001F697\U0001F3C1\U0001F44D \u2764\uFE0F";
  for (const Font* font : fonts) {
    ASSERT_NE(font, nullptr);
    const FontFace* emoji = font->chain().back();
    EXPECT_NE(emoji->file().find("Symbola"), std::string::npos) << emoji->file();
    const auto lines = BreakLines(ShapeText(name, font->chain()), 0);
    ASSERT_EQ(lines.size(), 1u);
    int fromEmojiFace = 0;
    for (const LaidGlyph& g : lines[0].glyphs) {
      ASSERT_NE(g.face, nullptr) << "a box for the character at " << g.cluster;
      EXPECT_NE(g.glyph, 0u) << g.cluster;
      if (g.cluster >= 4 && g.cluster != 8 && g.cluster != 10) {  // the emoji, not the space or U+FE0F
        EXPECT_FALSE(GlyphAtlas::Get().Find(g.face, g.glyph, 32).empty) << g.cluster;
        fromEmojiFace += g.face == emoji;
      }
    }
    EXPECT_GE(fromEmojiFace, 3);  // the fallback CJK face has a few faces of its own
  }
  ContentLoader::Shutdown();
}

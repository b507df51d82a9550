#include "UiFixture.h"

#include "engine/content/ContentLoader.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextShaper.h"
#include "engine/ui/Utf8.h"

#include <algorithm>
#include <map>

using namespace roll;

namespace {

/// The game's display font: Comfortaa, then Noto Arabic and Hebrew, then the fallbacks.
const Font* GameFont() {
  static Font font;
  static const bool ok = [] {
    std::string reason;
    return font.SetFaces({"truetype/comfortaa/Comfortaa-Bold.ttf", "truetype/noto/NotoSansArabic-Bold.ttf",
                          "truetype/noto/NotoSansHebrew-Bold.ttf", "truetype/dejavu/DejaVuSans-Bold.ttf"},
                         reason);
  }();
  return ok ? &font : nullptr;
}

/// The code points of a line in the order they stand from left to right (each cluster once).
std::vector<std::uint32_t> VisualOrder(const LaidLine& line) {
  std::vector<std::pair<float, std::uint32_t>> byX;
  std::map<std::uint32_t, bool> seen;
  for (const LaidGlyph& g : line.glyphs)
    if (!seen[g.cluster]) {
      seen[g.cluster] = true;
      byX.emplace_back(g.pen, g.cluster);
    }
  std::sort(byX.begin(), byX.end());
  std::vector<std::uint32_t> out;
  for (const auto& [x, c] : byX) out.push_back(c);
  return out;
}

}  // namespace

class Bidi : public UiTest {
protected:
  void SetUp() override {
    if (!GameFont()) GTEST_SKIP() << "the game's fonts are not installed (scripts/bootstrap installs them)";
  }
  void TearDown() override {
    Localization::Unload();
    ContentLoader::Shutdown();
  }
  static void UseLanguage(const std::string& code) {
    ContentLoader::Init(ROLL_CONTENT_DIR);
    ASSERT_TRUE(Localization::EnsureLoaded());
    ASSERT_TRUE(Localization::SetLanguage(code));
  }
};

TEST_F(Bidi, MixedStringsStandInTheOrderTheBidiAlgorithmGives) {
  struct Case {
    const char* name;
    const char* text;
    int baseLevel;
    std::vector<std::uint32_t> visual;  // code points from left to right
  };
  const Case cases[] = {
      // Digits read left to right inside Arabic, left of the word before them.
      {"Arabic with a number", "العدد 123", 1, {6, 7, 8, 5, 4, 3, 2, 1, 0}},
      {"Arabic with Arabic digits and their decimal mark", "السعر ١٢٫٥", 1, {6, 7, 8, 9, 5, 4, 3, 2, 1, 0}},
      {"Hebrew with brackets", "שלום (עולם)", 1, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
      {"Latin inside Hebrew", "שלום world", 1, {5, 6, 7, 8, 9, 4, 3, 2, 1, 0}},
      // The brackets take the direction of the Arabic around them (and mirror); the name inside
      // reads left to right.
      {"Latin with its brackets inside Arabic",
       "مرحبا (Bob) هنا",
       1,
       {14, 13, 12, 11, 10, 7, 8, 9, 6, 5, 4, 3, 2, 1, 0}},
      {"Hebrew inside Latin", "abc שלום def", 0, {0, 1, 2, 3, 7, 6, 5, 4, 8, 9, 10, 11}},
      // An isolated name keeps its own direction and leaves the text around it alone.
      {"a Latin name isolated in Arabic", "فاز \u2068Bob 2\u2069!", 1, {11, 5, 6, 7, 8, 9, 3, 2, 1, 0}},
      {"a number alone in a right-to-left label", "12:30", 1, {0, 1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ShapedText s = ShapeText(c.text, GameFont()->chain(), TextDirection::RightToLeft);
    ASSERT_EQ(s.paragraphs.size(), 1u);
    EXPECT_EQ(s.paragraphs[0].baseLevel, c.baseLevel);
    const auto lines = BreakLines(s, 0);
    ASSERT_EQ(lines.size(), 1u);
    std::vector<std::uint32_t> visual = VisualOrder(lines[0]);
    // Invisible isolate marks draw nothing; leave them out of the comparison.
    std::vector<std::uint32_t> wanted = c.visual;
    const std::u32string text = utf8::Decode(c.text);
    const auto invisible = [&](std::uint32_t i) { return text[i] == 0x2068 || text[i] == 0x2069; };
    visual.erase(std::remove_if(visual.begin(), visual.end(), invisible), visual.end());
    wanted.erase(std::remove_if(wanted.begin(), wanted.end(), invisible), wanted.end());
    EXPECT_EQ(visual, wanted);
  }
}

TEST_F(Bidi, BracketsInRightToLeftTextAreMirrored) {
  // "(" read right to left shows the glyph of ")" (and the other way round), as the reader
  // expects the bracket to open toward the words inside.
  const auto glyphOf = [](const char* text, std::uint32_t cluster, TextDirection dir) {
    const auto lines = BreakLines(ShapeText(text, GameFont()->chain(), dir), 0);
    for (const LaidGlyph& g : lines[0].glyphs)
      if (g.cluster == cluster) return g.glyph;
    return 0u;
  };
  const std::uint32_t open = glyphOf("a(", 1, TextDirection::Auto), close = glyphOf("a)", 1, TextDirection::Auto);
  ASSERT_NE(open, close);
  EXPECT_EQ(glyphOf("שלום (עולם)", 5, TextDirection::Auto), close);
  EXPECT_EQ(glyphOf("שלום (עולם)", 10, TextDirection::Auto), open);
  EXPECT_EQ(glyphOf("abc (d)", 4, TextDirection::Auto), open);  // left to right as it is
}

TEST_F(Bidi, ArabicLettersKeepTheirJoiningWhereALineBreaksInsideAWord) {
  const char* word = "مستحيلاتهم";
  const ShapedText s = ShapeText(word, GameFont()->chain());
  const auto whole = BreakLines(s, 0);
  ASSERT_EQ(whole.size(), 1u);
  std::map<std::uint32_t, std::uint32_t> joined;
  for (const LaidGlyph& g : whole[0].glyphs) joined[g.cluster] = g.glyph;
  const auto broken = BreakLines(s, whole[0].width * 0.4f);
  ASSERT_GE(broken.size(), 2u);
  for (const LaidLine& line : broken)
    for (const LaidGlyph& g : line.glyphs) EXPECT_EQ(g.glyph, joined[g.cluster]) << "letter " << g.cluster;
  // The forms differ from the letters alone, so the comparison says something.
  const auto alone = BreakLines(ShapeText("م", GameFont()->chain()), 0);
  EXPECT_NE(alone[0].glyphs[0].glyph, joined[0]);
}

TEST_F(Bidi, TheCaretAndTheSelectionFollowRightToLeftText) {
  Canvas* canvas = MakeCanvas();
  auto* rt = Box(canvas->gameObject(), "Field", {0, 0}, {600, 100});
  auto* label = rt->gameObject()->AddComponent<Text>();
  label->SetFont(GameFont());
  label->fontSize = 40;
  label->alignment = TextAnchor::MiddleLeft;
  label->SetText("אבג de");
  label->LayoutFor(rt->rect());
  // Logical order: א ב ג, space, d e. The Hebrew stands right of "de"? No: the paragraph reads
  // right to left, so "de" is at the left and the Hebrew word at the right, first letter last.
  std::vector<float> x;
  for (std::size_t i = 0; i <= 6; ++i) x.push_back(label->CaretAt(i).x);
  EXPECT_GT(x[0], x[1]);  // each Hebrew letter moves the caret left
  EXPECT_GT(x[1], x[2]);
  EXPECT_GT(x[2], x[3]);
  EXPECT_LT(x[4], x[5]);  // inside "de" it moves right
  float left = 0, right = 0, baseline = 0;
  ASSERT_TRUE(label->CharacterSpan(0, left, right, baseline));  // א: the rightmost letter
  EXPECT_NEAR(right, x[0], 0.01f);
  EXPECT_NEAR(left, x[1], 0.01f);
  ASSERT_TRUE(label->CharacterSpan(4, left, right, baseline));  // d
  EXPECT_NEAR(left, x[4], 0.01f);
  EXPECT_NEAR(right, x[5], 0.01f);
  EXPECT_LT(right, x[2]);  // left of the Hebrew word
}

TEST_F(Bidi, LabelsByKeyReadAgainWhenTheLanguageChanges) {
  UseLanguage("en");
  Canvas* canvas = MakeCanvas();
  auto* label = Box(canvas->gameObject(), "Race", {0, 0}, {400, 100})->gameObject()->AddComponent<Text>();
  label->SetKey("menu.race");
  auto* level = Box(canvas->gameObject(), "Level", {0, 0}, {400, 100})->gameObject()->AddComponent<Text>();
  level->SetLocalized(LocalText("menu.level").Count(12));
  EXPECT_EQ(label->text(), "RACE");
  EXPECT_EQ(level->text(), "Level: 12");
  ASSERT_TRUE(Localization::SetLanguage("de"));
  EXPECT_EQ(label->text(), "RENNEN");
  ASSERT_TRUE(Localization::SetLanguage("ar"));
  EXPECT_EQ(level->text(), "المستوى ١٢");
  label->SetText("plain");  // a text set as it is stays
  ASSERT_TRUE(Localization::SetLanguage("ja"));
  EXPECT_EQ(label->text(), "plain");
}

TEST_F(Bidi, RightToLeftLanguagesMirrorLayoutsThatReadFromTheStart) {
  UseLanguage("en");
  Screen::SetSize(1080, 1920);
  Canvas* canvas = MakeCanvas();
  GameObject* root = canvas->gameObject();
  // A back button in the top-left corner, a coin counter in the top-right one, a row of three
  // buttons, a left-aligned label, and a rect that stays where it is.
  RectTransform* back = Node(root, "Back", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 80});
  RectTransform* coins = Node(root, "Coins", {1, 1}, {1, 1}, {1, 1}, {-40, -30}, {200, 80});
  RectTransform* row = Node(root, "Row", {0, 0}, {1, 0}, {0.5f, 0}, {0, 100}, {-100, 200});
  auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  group->spacing = 10;
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 3; ++i) cells.push_back(Box(row->gameObject(), "Cell" + std::to_string(i), {0, 0}, {150, 150}));
  RectTransform* fixed = Node(root, "Fixed", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50});
  fixed->mirror = false;
  auto* label = Box(root, "Label", {0, 0}, {600, 100})->gameObject()->AddComponent<Text>();
  label->alignment = TextAnchor::UpperLeft;
  label->SetText("abc");

  const auto placed = [](RectTransform* r) { return EnclosingRect(r->GetWorldCorners()); };
  struct Shot {
    Rect back, coins, fixed;
    std::vector<Rect> cells;
  };
  const auto shoot = [&] {
    Step();
    Shot s{placed(back), placed(coins), placed(fixed), {}};
    for (RectTransform* c : cells) s.cells.push_back(placed(c));
    return s;
  };
  const Shot ltr = shoot();
  EXPECT_EQ(label->shownAlignment(), TextAnchor::UpperLeft);
  EXPECT_LT(ltr.cells[0].xMin(), ltr.cells[1].xMin());

  ASSERT_TRUE(Localization::SetLanguage("ar"));
  const Shot rtl = shoot();
  const float width = 1080;
  // The corners swap: each rect stands where its mirror image was.
  EXPECT_NEAR(rtl.back.xMin(), width - ltr.back.xMax(), 0.01f);
  EXPECT_NEAR(rtl.back.yMin(), ltr.back.yMin(), 0.01f);
  EXPECT_NEAR(rtl.coins.xMin(), width - ltr.coins.xMax(), 0.01f);
  EXPECT_GT(rtl.back.xMin(), width / 2);
  EXPECT_LT(rtl.coins.xMax(), width / 2);
  // The row reads from the right: its first cell stands rightmost.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(rtl.cells[i].xMin(), width - ltr.cells[i].xMax(), 0.01f) << i;
  EXPECT_GT(rtl.cells[0].xMin(), rtl.cells[1].xMin());
  EXPECT_EQ(label->shownAlignment(), TextAnchor::UpperRight);
  // A rect that does not mirror stays.
  EXPECT_NEAR(rtl.fixed.xMin(), ltr.fixed.xMin(), 0.01f);
  // The fields keep their values: what code reads and tweens is the same in both directions.
  EXPECT_EQ(back->anchorMin(), Vector2(0, 1));
  EXPECT_NEAR(back->anchoredPosition().x, 20, 0.01f);

  ASSERT_TRUE(Localization::SetLanguage("en"));
  const Shot again = shoot();
  EXPECT_NEAR(again.back.xMin(), ltr.back.xMin(), 0.01f);
  EXPECT_NEAR(again.cells[0].xMin(), ltr.cells[0].xMin(), 0.01f);
}

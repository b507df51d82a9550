/*
 * Checks Color's hex parsing, blending and per-channel arithmetic against exact expected colors.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

using roll::Color;

TEST(Color, FromHexParsesSixAndEightDigits) {
  struct Case {
    std::string_view text;
    Color expected;
  };
  // Each pair of digits is divided by 255, so 80 becomes 128 / 255. Six digits imply alpha 1, the
  // '#' may be left out, and letters may be of either case.
  const Case cases[] = {
      {"#FF8000", Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f)},
      {"#ff800080", Color(1.0f, 128.0f / 255.0f, 0.0f, 128.0f / 255.0f)},
      {"00Ff00", Color::green()},
      {"#00000000", Color::clear()},
  };
  for (const Case& c : cases) {
    const std::optional<Color> color = Color::FromHex(c.text);
    // Must be an ASSERT: the next line dereferences the optional.
    ASSERT_TRUE(color.has_value()) << c.text;
    EXPECT_EQ(*color, c.expected) << c.text;
  }
}

TEST(Color, FromHexRejectsMalformedText) {
  // Wrong digit counts (0, 3, 5, 7 and 10), characters that are not hex digits, and a doubled '#'.
  const std::string_view bad[] = {"",        "#",       "#FFF",     "#FF000",     "#FF00001",
                                  "#GG0000", "#FF 000", "##FF0000", "#FF0000FF00"};
  for (std::string_view text : bad) EXPECT_FALSE(Color::FromHex(text).has_value()) << text;
}

TEST(Color, LerpClampsAndBlendsAlpha) {
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
  // t = 2 is clamped to 1, so the result is the end color itself.
  EXPECT_EQ(Color::Lerp(Color::clear(), Color::red(), 2.0f), Color::red());
  EXPECT_EQ(Color::Lerp(Color::clear(), Color::red(), 0.25f), Color(0.25f, 0.0f, 0.0f, 0.25f));
}

TEST(Color, ArithmeticIsPerChannel) {
  EXPECT_EQ(Color(0.5f, 1, 0.2f, 1) * Color(0.5f, 0.5f, 1, 0.5f), Color(0.25f, 0.5f, 0.2f, 0.5f));
  EXPECT_EQ(Color::white() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
  // Sums are not clamped: the two alphas of 1 give 2.
  EXPECT_EQ(Color::red() + Color::blue(), Color(1, 0, 1, 2));
  EXPECT_NE(Color::white() - Color::gray(), Color::gray());
}

#include "engine/input/PageText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace roll;

namespace {

std::optional<InputEvent> Feed(PageText& text, const std::vector<std::uint32_t>& codePoints, bool composition) {
  for (std::uint32_t cp : codePoints) text.Add(cp);
  return text.Take(composition);
}

}  // namespace

TEST(PageText, CodePointsBecomeUtf8) {
  struct Case {
    std::vector<std::uint32_t> codePoints;
    std::string utf8;
  } cases[] = {
      {{'A', 'd', 'a'}, "Ada"},
      {{0xE9}, "\xC3\xA9"},                                          // é: two bytes
      {{0x7D59}, "\xE7\xB5\x99"},                                    // a CJK ideograph: three bytes
      {{0x1F3CE}, "\xF0\x9F\x8F\x8E"},                               // a racing car, beyond the basic plane
      {{0x7FF, 0x800, 0xFFFF}, "\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},  // the edges between lengths
      {{0xD83C}, "\xEF\xBF\xBD"},                                    // a lone surrogate reads as U+FFFD
      {{0x110000}, "\xEF\xBF\xBD"},                                  // and so does a value past Unicode
      {{'a', 0, 'b'}, "ab"},                                         // U+0000 is dropped
  };
  for (const Case& c : cases) {
    PageText text;
    auto event = Feed(text, c.codePoints, false);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->type, InputEvent::Type::Text);
    EXPECT_EQ(event->text, c.utf8);
  }
}

TEST(PageText, PiecesAreCommittedTextOrTheComposition) {
  PageText text;
  auto composing = Feed(text, {0x304B}, true);
  ASSERT_TRUE(composing);
  EXPECT_EQ(composing->type, InputEvent::Type::Composition);
  EXPECT_EQ(composing->text, "\xE3\x81\x8B");
  // Each piece starts afresh: the composition above is not part of the text committed next.
  auto committed = Feed(text, {0x6F22}, false);
  ASSERT_TRUE(committed);
  EXPECT_EQ(committed->text, "\xE6\xBC\xA2");
  // An empty commit is nothing; an empty composition says the composing is over.
  EXPECT_FALSE(text.Take(false));
  auto over = text.Take(true);
  ASSERT_TRUE(over);
  EXPECT_EQ(over->type, InputEvent::Type::Composition);
  EXPECT_TRUE(over->text.empty());
}

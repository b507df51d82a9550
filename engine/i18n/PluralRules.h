#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace roll {

/// The forms a counted or ranked text takes in a language, as the Unicode plural rules name
/// them.
enum class PluralCategory { Zero, One, Two, Few, Many, Other };
inline constexpr int kPluralCategoryCount = 6;

/// "zero", "one", "two", "few", "many", "other".
std::string_view PluralCategoryName(PluralCategory c);
std::optional<PluralCategory> PluralCategoryNamed(std::string_view name);

/// The plural and ordinal rules of one language, for whole numbers. A language is named by its
/// code ("ru", "pt-BR", "zh-Hans"); the rules go by its first part.
class PluralRules {
public:
  /// The rules of a language; empty for a language they do not know.
  static std::optional<PluralRules> For(std::string_view language);

  /// The form of a count: "1 coin", "2 coins" (English one, other); Russian one, few, many.
  PluralCategory Cardinal(long long n) const;
  /// The form of a place: "1st", "2nd", "3rd", "4th" (English one, two, few, other).
  PluralCategory Ordinal(long long n) const;

  /// Which forms a text of the language gives (Other always).
  using Categories = std::array<bool, kPluralCategoryCount>;
  Categories cardinalCategories() const;
  Categories ordinalCategories() const;

private:
  enum class Family { English, French, PortugueseBr, Italian, Spanish, Russian, Arabic, Hebrew, None, Turkish, German };
  explicit PluralRules(Family f) : family_(f) {}
  Family family_;
};

}  // namespace roll

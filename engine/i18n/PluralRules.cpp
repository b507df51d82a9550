#include "engine/i18n/PluralRules.h"

#include <climits>

namespace roll {
namespace {

// Whole numbers only: a sign does not change the form.
long long Magnitude(long long n) { return n >= 0 ? n : (n == LLONG_MIN ? LLONG_MAX : -n); }

}  // namespace

std::string_view PluralCategoryName(PluralCategory c) {
  static constexpr std::string_view kNames[] = {"zero", "one", "two", "few", "many", "other"};
  return kNames[static_cast<int>(c)];
}

std::optional<PluralCategory> PluralCategoryNamed(std::string_view name) {
  for (int i = 0; i < kPluralCategoryCount; ++i)
    if (PluralCategoryName(static_cast<PluralCategory>(i)) == name) return static_cast<PluralCategory>(i);
  return std::nullopt;
}

std::optional<PluralRules> PluralRules::For(std::string_view language) {
  const std::string_view base = language.substr(0, language.find_first_of("-_"));
  if (base == "en") return PluralRules(Family::English);
  if (base == "de" || base == "nl" || base == "sv") return PluralRules(Family::German);
  if (base == "fr") return PluralRules(Family::French);
  if (base == "es") return PluralRules(Family::Spanish);
  if (base == "pt") return PluralRules(Family::PortugueseBr);
  if (base == "it") return PluralRules(Family::Italian);
  if (base == "tr") return PluralRules(Family::Turkish);
  if (base == "ru" || base == "uk") return PluralRules(Family::Russian);
  if (base == "ar") return PluralRules(Family::Arabic);
  if (base == "he") return PluralRules(Family::Hebrew);
  if (base == "ja" || base == "zh" || base == "ko") return PluralRules(Family::None);
  return std::nullopt;
}

PluralCategory PluralRules::Cardinal(long long n) const {
  const long long i = Magnitude(n);
  const long long mod10 = i % 10, mod100 = i % 100;
  switch (family_) {
    case Family::English:
    case Family::German:
    case Family::Italian:
    case Family::Spanish:
    case Family::Turkish: return i == 1 ? PluralCategory::One : PluralCategory::Other;
    case Family::French:
    case Family::PortugueseBr: return i <= 1 ? PluralCategory::One : PluralCategory::Other;
    case Family::Russian:
      if (mod10 == 1 && mod100 != 11) return PluralCategory::One;
      if (mod10 >= 2 && mod10 <= 4 && !(mod100 >= 12 && mod100 <= 14)) return PluralCategory::Few;
      return PluralCategory::Many;
    case Family::Arabic:
      if (i == 0) return PluralCategory::Zero;
      if (i == 1) return PluralCategory::One;
      if (i == 2) return PluralCategory::Two;
      if (mod100 >= 3 && mod100 <= 10) return PluralCategory::Few;
      if (mod100 >= 11) return PluralCategory::Many;
      return PluralCategory::Other;
    case Family::Hebrew:
      if (i == 1) return PluralCategory::One;
      if (i == 2) return PluralCategory::Two;
      return PluralCategory::Other;
    case Family::None: return PluralCategory::Other;
  }
  return PluralCategory::Other;
}

PluralCategory PluralRules::Ordinal(long long n) const {
  const long long i = Magnitude(n);
  const long long mod10 = i % 10, mod100 = i % 100;
  switch (family_) {
    case Family::English:
      if (mod10 == 1 && mod100 != 11) return PluralCategory::One;
      if (mod10 == 2 && mod100 != 12) return PluralCategory::Two;
      if (mod10 == 3 && mod100 != 13) return PluralCategory::Few;
      return PluralCategory::Other;
    case Family::French: return i == 1 ? PluralCategory::One : PluralCategory::Other;
    case Family::Italian:
      return i == 11 || i == 8 || i == 80 || i == 800 ? PluralCategory::Many : PluralCategory::Other;
    default: return PluralCategory::Other;
  }
}

PluralRules::Categories PluralRules::cardinalCategories() const {
  Categories c{};
  c[static_cast<int>(PluralCategory::Other)] = true;
  for (long long n = 0; n < 200; ++n) c[static_cast<int>(Cardinal(n))] = true;
  // Russian and Arabic keep an "other" form for fractions; whole counts never pick it.
  return c;
}

PluralRules::Categories PluralRules::ordinalCategories() const {
  Categories c{};
  c[static_cast<int>(PluralCategory::Other)] = true;
  for (long long n = 0; n < 1000; ++n) c[static_cast<int>(Ordinal(n))] = true;
  return c;
}

}  // namespace roll

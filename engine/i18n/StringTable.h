#pragma once

#include "engine/i18n/PluralRules.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace roll {

/// The texts of one language by key, read from a content file:
///
///     { "language": "de", "name": "Deutsch", "direction": "ltr",
///       "decimal": ",", "group": ".", "digits": "0123456789",
///       "strings": { "menu.race": "RENNEN",
///                    "hud.finishIn": { "plural": { "one": "NOCH {n} SEKUNDE", "other": "NOCH {n} SEKUNDEN" } },
///                    "ranking.place": { "ordinal": { "other": "{n}." } } } }
///
/// A text names its arguments in braces ("{n}", "{name}"); a counted text ("plural") gives the
/// forms the language's plural rules use, a ranked one ("ordinal") those of its ordinal rules.
class StringTable {
public:
  enum class Kind { Plain, Plural, Ordinal };
  struct Entry {
    Kind kind = Kind::Plain;
    /// By PluralCategory; a plain text is in Other.
    std::array<std::string, kPluralCategoryCount> forms;
    /// Where it is in the file, for errors found later (a JSON pointer).
    std::string pointer;
  };

  /// Reads and checks a language file (a content path); `language` is the code the file must
  /// name. Every fault is a ContentError naming the file and the place.
  static StringTable Load(const std::string& path, const std::string& language);
  /// Checks that this table has every key of `source` and no other, and uses no argument the
  /// source text does not: ContentErrors naming this table's file.
  void CheckAgainst(const StringTable& source) const;

  const std::string& language() const { return language_; }
  /// The language's name in itself ("Deutsch", "日本語").
  const std::string& name() const { return name_; }
  bool rightToLeft() const { return rightToLeft_; }
  const std::string& file() const { return file_; }
  const PluralRules& rules() const { return rules_; }

  /// The entry of a key, or null.
  const Entry* Find(const std::string& key) const;
  const std::map<std::string, Entry>& entries() const { return entries_; }

  /// Whole numbers and plain decimal text ("-1234.5") in the language's digits, decimal mark
  /// and digit grouping: "1.234,5" in German, "١٢٣٤" in Arabic.
  std::string FormatDecimal(std::string_view plain) const;

private:
  explicit StringTable(PluralRules rules) : rules_(rules) {}

  std::string file_, language_, name_;
  bool rightToLeft_ = false;
  PluralRules rules_;
  std::string decimal_ = ".", group_ = ",";
  std::array<std::string, 10> digits_{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  /// Numbers with fewer whole digits than this are not grouped ("1234" stays in Spanish).
  int groupFrom_ = 4;
  std::map<std::string, Entry> entries_;
};

/// The argument names of a text ("{n} of {total}" → n, total), in order of first use.
std::vector<std::string> ArgumentNames(const std::string& text);

}  // namespace roll

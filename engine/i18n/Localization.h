#pragma once

#include "engine/i18n/StringTable.h"

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace roll {

/// A text to show by key, with its arguments: what a label keeps so that it reads again in
/// the language chosen later. Numbers are formatted in the language when the text is made.
struct LocalText {
  /// A whole number, or plain decimal text of a number ("150.5"), or text shown as it is.
  struct Number {
    std::string plain;
    bool operator==(const Number&) const = default;
  };
  using Value = std::variant<long long, Number, std::string>;

  std::string key;
  std::vector<std::pair<std::string, Value>> args;

  LocalText() = default;
  explicit LocalText(std::string k) : key(std::move(k)) {}
  LocalText& With(std::string name, Value v) {
    args.emplace_back(std::move(name), std::move(v));
    return *this;
  }
  /// The count of a plural or the place of an ordinal text is its argument "n".
  LocalText& Count(long long n) { return With("n", n); }
  bool operator==(const LocalText& o) const { return key == o.key && args == o.args; }
};

/// The game's texts in every language it has, and the one it shows now. The languages are
/// listed in the content's `strings/languages.json`:
///
///     { "source": "en", "languages": ["en", "de", "ar"] }
///
/// with one table per language in `strings/<code>.json`. Every table is read and checked when
/// the list is loaded (each has every key of the source language's table), so a label's text
/// is never missing at run time. Changing the language changes `version()`, and labels that
/// show keys read their texts again on their next layout.
class Localization {
public:
  static constexpr const char* kLanguageList = "strings/languages.json";

  /// Reads the list and every table from the content loader's folder (ContentErrors). The
  /// language shown becomes the source's until `SetLanguage`.
  static void Load();
  /// Loads on first use when the content folder has a language list. False when it has none
  /// (text by key then shows the key).
  static bool EnsureLoaded();
  static bool loaded();
  /// Forgets the tables (tests, a new content folder).
  static void Unload();
  /// Back to the source language and the system's own locale (the engine's reset between tests).
  static void Reset();

  /// Codes of the languages, in the list's order.
  static std::vector<std::string> Languages();
  static const StringTable* Table(const std::string& language);
  /// The language shown ("en" before any load).
  static const std::string& Current();
  /// Shows `language` from now on; false, changing nothing, for one the list lacks.
  static bool SetLanguage(const std::string& language);
  /// Counts every change of the language shown (and loads).
  static int version();
  /// Whether the language shown reads right to left (Arabic, Hebrew).
  static bool RightToLeft();

  /// The text of a key in the language shown, arguments filled in; for a key no table has, the
  /// key itself (and a logged error, once per key).
  static std::string Get(const LocalText& text);
  static std::string Get(const std::string& key) { return Get(LocalText(key)); }
  static bool HasKey(const std::string& key);
  /// A plain decimal number ("1234.5") in the language shown.
  static std::string FormatNumber(std::string_view plain);

  /// The language the system asks for: the first of `preferred` (locale names such as
  /// "de_DE.UTF-8" or language tags such as "pt-BR", most wanted first) that the list has, by
  /// whole tag and then by language alone; the source language when none matches.
  static std::string Match(const std::vector<std::string>& preferred);
  /// The system's preferred languages: the web build sets a provider (the browser's languages);
  /// otherwise the locale from LC_ALL, LC_MESSAGES, then LANG.
  static std::vector<std::string> SystemLanguages();
  static void SetSystemLanguagesProvider(std::function<std::vector<std::string>()> provider);
  /// The locale's language from environment values (null for unset), as SystemLanguages reads.
  static std::vector<std::string> LanguagesFromEnvironment(const char* lcAll, const char* lcMessages, const char* lang);
};

}  // namespace roll

#include "engine/i18n/Localization.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/JsonFile.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

namespace roll {
namespace {

struct State {
  bool loaded = false;
  std::filesystem::path dir;  // the content folder the tables came from
  std::string source = "en";
  std::vector<std::string> order;
  std::map<std::string, std::unique_ptr<StringTable>> tables;
  std::string current = "en";
  const StringTable* table = nullptr;
  const StringTable* sourceTable = nullptr;
  int version = 0;
  std::set<std::string> reported;  // keys found missing, logged once
  std::function<std::vector<std::string>()> provider;
};

State& S() {
  static State s;
  return s;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

/// "de_DE.UTF-8@euro" → "de-DE"; "C" and "POSIX" name no language.
std::string TagOf(std::string locale) {
  locale = locale.substr(0, locale.find_first_of(".@"));
  std::replace(locale.begin(), locale.end(), '_', '-');
  if (locale == "C" || locale == "POSIX") return {};
  return locale;
}

}  // namespace

void Localization::Load() {
  State& s = S();
  const std::shared_ptr<const JsonFile> file = ContentLoader::Get().ParseFile(kLanguageList);
  const nlohmann::json& root = file->root;
  if (!root.is_object() || !root.contains("languages") || !root["languages"].is_array())
    file->Fail("", "the language list is {\"source\": \"en\", \"languages\": [\"en\", …]}");
  if (!root.contains("source") || !root["source"].is_string()) file->Fail("/source", "names the source language");
  for (const auto& [member, value] : root.items())
    if (member != "source" && member != "languages")
      file->Fail(ChildPointer("", member), "is not a field of the language list");
  State next;
  next.provider = std::move(s.provider);
  next.source = root["source"].get<std::string>();
  const nlohmann::json& list = root["languages"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string at = ChildPointer("/languages", i);
    if (!list[i].is_string()) file->Fail(at, "is not text");
    const std::string code = list[i].get<std::string>();
    const bool wellFormed = !code.empty() && code.size() <= 16 && std::all_of(code.begin(), code.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
    });
    if (!wellFormed) file->Fail(at, "a language code is letters, digits and '-' (\"pt-BR\")");
    if (next.tables.count(code)) file->Fail(at, fmt::format("'{}' is listed twice", code));
    next.tables.emplace(code, std::make_unique<StringTable>(StringTable::Load("strings/" + code + ".json", code)));
    next.order.push_back(code);
  }
  const auto src = next.tables.find(next.source);
  if (src == next.tables.end()) file->Fail("/source", fmt::format("'{}' is not in the list", next.source));
  for (const auto& [code, table] : next.tables)
    if (code != next.source) table->CheckAgainst(*src->second);
  next.sourceTable = src->second.get();
  next.table = next.sourceTable;
  next.current = next.source;
  next.loaded = true;
  next.dir = ContentLoader::Get().contentDir();
  next.version = s.version + 1;
  s = std::move(next);
}

bool Localization::EnsureLoaded() {
  if (!ContentLoader::initialized()) return S().loaded;
  // Tables of another content folder (a test that moved to its own) are forgotten.
  if (S().loaded && S().dir == ContentLoader::Get().contentDir()) return true;
  if (S().loaded) Unload();
  std::filesystem::path where;
  std::string why;
  if (!ContentLoader::Get().TryResolve(kLanguageList, where, why)) return false;
  std::error_code ec;
  if (!std::filesystem::exists(where, ec)) return false;
  Load();
  return true;
}

bool Localization::loaded() { return S().loaded; }

void Localization::Unload() {
  State& s = S();
  State next;
  next.provider = std::move(s.provider);
  next.version = s.version + 1;
  s = std::move(next);
}

std::vector<std::string> Localization::Languages() {
  EnsureLoaded();
  return S().order;
}

const StringTable* Localization::Table(const std::string& language) {
  EnsureLoaded();
  const auto it = S().tables.find(language);
  return it == S().tables.end() ? nullptr : it->second.get();
}

const std::string& Localization::Current() { return S().current; }

void Localization::Reset() {
  State& s = S();
  s.provider = nullptr;
  if (s.table != s.sourceTable) {
    s.table = s.sourceTable;
    s.current = s.sourceTable ? s.sourceTable->language() : "en";
    ++s.version;
  }
}

bool Localization::SetLanguage(const std::string& language) {
  const StringTable* table = Table(language);
  if (!table) return false;
  State& s = S();
  if (s.table == table) return true;
  s.table = table;
  s.current = language;
  ++s.version;
  return true;
}

int Localization::version() { return S().version; }

bool Localization::RightToLeft() { return S().table && S().table->rightToLeft(); }

bool Localization::HasKey(const std::string& key) {
  EnsureLoaded();
  return S().sourceTable && S().sourceTable->Find(key);
}

std::string Localization::FormatNumber(std::string_view plain) {
  EnsureLoaded();
  return S().table ? S().table->FormatDecimal(plain) : std::string(plain);
}

std::string Localization::Get(const LocalText& text) {
  EnsureLoaded();
  State& s = S();
  const StringTable* table = s.table;
  const StringTable::Entry* entry = table ? table->Find(text.key) : nullptr;
  if (!entry && s.sourceTable) {
    table = s.sourceTable;
    entry = table->Find(text.key);
  }
  if (!entry) {
    if (s.reported.insert(text.key).second) log::Error("i18n", "no text has the key '{}'", text.key);
    return text.key;
  }
  long long n = 0;
  for (const auto& [name, value] : text.args)
    if (name == "n" && std::holds_alternative<long long>(value)) n = std::get<long long>(value);
  PluralCategory form = PluralCategory::Other;
  if (entry->kind == StringTable::Kind::Plural) form = table->rules().Cardinal(n);
  if (entry->kind == StringTable::Kind::Ordinal) form = table->rules().Ordinal(n);
  const std::string& pattern = entry->forms[static_cast<std::size_t>(form)].empty()
                                   ? entry->forms[static_cast<std::size_t>(PluralCategory::Other)]
                                   : entry->forms[static_cast<std::size_t>(form)];
  if (text.args.empty()) return pattern;
  std::string out;
  out.reserve(pattern.size() + 16);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      const std::size_t close = pattern.find('}', i);
      if (close != std::string::npos) {
        const std::string_view name(pattern.data() + i + 1, close - i - 1);
        const auto arg =
            std::find_if(text.args.begin(), text.args.end(), [&](const auto& a) { return a.first == name; });
        if (arg != text.args.end()) {
          if (const auto* whole = std::get_if<long long>(&arg->second)) {
            out += table->FormatDecimal(std::to_string(*whole));
          } else if (const auto* number = std::get_if<LocalText::Number>(&arg->second)) {
            out += table->FormatDecimal(number->plain);
          } else if (table->rightToLeft()) {
            // A name keeps its own direction inside right-to-left text: first-strong isolate.
            out += "\u2068" + std::get<std::string>(arg->second) + "\u2069";
          } else {
            out += std::get<std::string>(arg->second);
          }
          i = close;
          continue;
        }
      }
    }
    out += pattern[i];
  }
  return out;
}

std::string Localization::Match(const std::vector<std::string>& preferred) {
  EnsureLoaded();
  const State& s = S();
  std::map<std::string, std::string> byLower, byLanguage;
  for (const std::string& code : s.order) {
    byLower.emplace(Lower(code), code);
    byLanguage.emplace(Lower(code.substr(0, code.find('-'))), code);  // the first listed of a language
  }
  for (const std::string& wanted : preferred) {
    std::string tag = Lower(TagOf(wanted));
    if (tag.empty()) continue;
    if (tag.rfind("iw", 0) == 0) tag = "he" + tag.substr(2);  // the old code for Hebrew
    if (const auto it = byLower.find(tag); it != byLower.end()) return it->second;
    if (const auto it = byLanguage.find(tag.substr(0, tag.find('-'))); it != byLanguage.end()) return it->second;
  }
  return s.source;
}

std::vector<std::string> Localization::LanguagesFromEnvironment(const char* lcAll, const char* lcMessages,
                                                                const char* lang) {
  // The first one set decides, as for the C library's messages.
  for (const char* v : {lcAll, lcMessages, lang})
    if (v && *v) return {std::string(v)};
  return {};
}

std::vector<std::string> Localization::SystemLanguages() {
  if (S().provider) return S().provider();
  return LanguagesFromEnvironment(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

void Localization::SetSystemLanguagesProvider(std::function<std::vector<std::string>()> provider) {
  S().provider = std::move(provider);
}

}  // namespace roll

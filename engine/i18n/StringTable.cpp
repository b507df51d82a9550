#include "engine/i18n/StringTable.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/JsonFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace roll {
namespace {

bool IsKeyChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

bool IsArgumentChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

/// The code points of UTF-8 text (already checked by the JSON reader) as separate strings.
std::vector<std::string> CodePoints(const std::string& s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t len = 1;
    const auto b = static_cast<unsigned char>(s[i]);
    if (b >= 0xF0)
      len = 4;
    else if (b >= 0xE0)
      len = 3;
    else if (b >= 0xC0)
      len = 2;
    out.push_back(s.substr(i, len));
    i += len;
  }
  return out;
}

std::string Categories(const PluralRules::Categories& c) {
  std::string out;
  for (int i = 0; i < kPluralCategoryCount; ++i)
    if (c[static_cast<std::size_t>(i)])
      out += (out.empty() ? "" : ", ") + std::string(PluralCategoryName(static_cast<PluralCategory>(i)));
  return out;
}

}  // namespace

std::vector<std::string> ArgumentNames(const std::string& text) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') continue;
    std::size_t j = i + 1;
    while (j < text.size() && IsArgumentChar(text[j])) ++j;
    if (j < text.size() && text[j] == '}' && j > i + 1) {
      std::string name = text.substr(i + 1, j - i - 1);
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
      i = j;
    }
  }
  return names;
}

StringTable StringTable::Load(const std::string& path, const std::string& language) {
  const std::shared_ptr<const JsonFile> file = ContentLoader::Get().ParseFile(path);
  const nlohmann::json& root = file->root;
  if (!root.is_object()) file->Fail("", "a string table is an object with \"language\" and \"strings\"");
  const auto text = [&](const char* member, bool required) -> std::string {
    const auto it = root.find(member);
    if (it == root.end()) {
      if (required) file->Fail("", fmt::format("a string table needs \"{}\"", member));
      return {};
    }
    if (!it->is_string()) file->Fail(ChildPointer("", member), "is not text");
    return it->get<std::string>();
  };
  const std::string code = text("language", true);
  if (code != language)
    file->Fail("/language",
               fmt::format("names the language '{}', but the list gives this file for '{}'", code, language));
  const std::optional<PluralRules> rules = PluralRules::For(code);
  if (!rules) file->Fail("/language", fmt::format("no plural rules are known for the language '{}'", code));
  StringTable table(*rules);
  table.file_ = path;
  table.language_ = code;
  table.name_ = text("name", true);
  if (table.name_.empty()) file->Fail("/name", "the language's name is empty");
  const std::string direction = text("direction", false);
  if (!direction.empty() && direction != "ltr" && direction != "rtl") file->Fail("/direction", "is \"ltr\" or \"rtl\"");
  table.rightToLeft_ = direction == "rtl";
  if (root.contains("decimal")) table.decimal_ = text("decimal", false);
  if (root.contains("group")) table.group_ = text("group", false);
  if (root.contains("groupFrom")) {
    const auto& g = root["groupFrom"];
    if (!g.is_number_integer() || g.get<long long>() < 1 || g.get<long long>() > 20)
      file->Fail("/groupFrom", "is a whole number of digits from 1 to 20");
    table.groupFrom_ = g.get<int>();
  }
  if (root.contains("digits")) {
    const std::vector<std::string> digits = CodePoints(text("digits", false));
    if (digits.size() != 10) file->Fail("/digits", "gives the ten digits 0 to 9 as ten characters");
    std::copy(digits.begin(), digits.end(), table.digits_.begin());
  }
  for (const auto& [member, value] : root.items())
    if (member != "language" && member != "name" && member != "direction" && member != "decimal" && member != "group" &&
        member != "groupFrom" && member != "digits" && member != "strings")
      file->Fail(ChildPointer("", member), "is not a field of a string table");

  const auto strings = root.find("strings");
  if (strings == root.end() || !strings->is_object()) file->Fail("", "a string table needs \"strings\", an object");
  for (const auto& [key, value] : strings->items()) {
    const std::string at = ChildPointer("/strings", key);
    if (key.empty() || !std::all_of(key.begin(), key.end(), IsKeyChar))
      file->Fail(at, "a key is made of letters a to z, digits, '_' and '.'");
    Entry entry;
    entry.pointer = at;
    if (value.is_string()) {
      entry.forms[static_cast<int>(PluralCategory::Other)] = value.get<std::string>();
    } else if (value.is_object() && value.size() == 1 && (value.contains("plural") || value.contains("ordinal"))) {
      const bool ordinal = value.contains("ordinal");
      entry.kind = ordinal ? Kind::Ordinal : Kind::Plural;
      const char* what = ordinal ? "ordinal" : "plural";
      const std::string formsAt = ChildPointer(at, what);
      const nlohmann::json& forms = value[what];
      if (!forms.is_object()) file->Fail(formsAt, "gives the forms by name: {\"one\": …, \"other\": …}");
      const PluralRules::Categories wanted =
          ordinal ? table.rules_.ordinalCategories() : table.rules_.cardinalCategories();
      PluralRules::Categories given{};
      for (const auto& [name, form] : forms.items()) {
        const std::optional<PluralCategory> c = PluralCategoryNamed(name);
        if (!c) file->Fail(ChildPointer(formsAt, name), "is not a plural form (zero, one, two, few, many, other)");
        if (!wanted[static_cast<std::size_t>(*c)])
          file->Fail(ChildPointer(formsAt, name),
                     fmt::format("is not a form {} {} texts use (they use {})", code, what, Categories(wanted)));
        if (!form.is_string()) file->Fail(ChildPointer(formsAt, name), "is not text");
        entry.forms[static_cast<std::size_t>(*c)] = form.get<std::string>();
        given[static_cast<std::size_t>(*c)] = true;
      }
      for (int i = 0; i < kPluralCategoryCount; ++i)
        if (wanted[static_cast<std::size_t>(i)] && !given[static_cast<std::size_t>(i)])
          file->Fail(formsAt, fmt::format("lacks the '{}' form that {} {} texts need",
                                          PluralCategoryName(static_cast<PluralCategory>(i)), code, what));
    } else {
      file->Fail(at, "is not text: a key gives a text, or {\"plural\": {…}} or {\"ordinal\": {…}}");
    }
    table.entries_.emplace(key, std::move(entry));
  }
  return table;
}

void StringTable::CheckAgainst(const StringTable& source) const {
  const auto fail = [&](const std::string& pointer, const std::string& reason) {
    const std::shared_ptr<const JsonFile> f = ContentLoader::Get().ParseFile(file_);
    f->Fail(pointer, reason);
  };
  for (const auto& [key, entry] : source.entries_)
    if (!entries_.count(key)) fail("/strings", fmt::format("lacks the key '{}' ({} has it)", key, source.file_));
  for (const auto& [key, entry] : entries_) {
    const Entry* original = source.Find(key);
    if (!original) {
      fail(entry.pointer, fmt::format("is not a key of {}, the source language", source.file_));
      continue;
    }
    std::set<std::string> allowed;
    for (const std::string& form : original->forms)
      for (std::string& name : ArgumentNames(form)) allowed.insert(std::move(name));
    for (const std::string& form : entry.forms)
      for (const std::string& name : ArgumentNames(form))
        if (!allowed.count(name))
          fail(entry.pointer,
               fmt::format("uses the argument {{{}}}, which the source text of '{}' does not give", name, key));
    if (entry.kind != original->kind && original->kind == Kind::Ordinal)
      fail(entry.pointer, "the source text is a place (\"ordinal\"); so is its translation");
  }
}

const StringTable::Entry* StringTable::Find(const std::string& key) const {
  const auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

std::string StringTable::FormatDecimal(std::string_view plain) const {
  std::string out;
  std::size_t i = 0;
  if (i < plain.size() && plain[i] == '-') {
    out += '-';
    ++i;
  }
  std::size_t whole = i;
  while (whole < plain.size() && plain[whole] >= '0' && plain[whole] <= '9') ++whole;
  const std::size_t wholeDigits = whole - i;
  for (std::size_t k = i; k < plain.size(); ++k) {
    const char c = plain[k];
    if (c >= '0' && c <= '9') {
      out += digits_[static_cast<std::size_t>(c - '0')];
      const std::size_t left = whole > k ? whole - k - 1 : 0;  // whole digits after this one
      if (k < whole && left > 0 && left % 3 == 0 && wholeDigits >= static_cast<std::size_t>(groupFrom_)) out += group_;
    } else if (c == '.') {
      out += decimal_;
    } else {
      out += c;  // NaN, Infinity: as they are
    }
  }
  return out;
}

}  // namespace roll

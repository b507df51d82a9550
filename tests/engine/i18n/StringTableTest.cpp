#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/i18n/Localization.h"
#include "engine/i18n/PluralRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace roll;

namespace {

/// A content folder of string tables written by the test: English and Russian unless a test
/// writes others.
class Strings : public ::testing::Test {
protected:
  Strings() {
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("roll_strings_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    WriteGood();
  }
  void WriteGood() {
    Write("settings/layers.json", R"({ "layers": { "0": "Default" } })");
    Write("strings/languages.json", R"({ "source": "en", "languages": ["en", "ru"] })");
    Write("strings/en.json", R"({ "language": "en", "name": "English",
  "strings": {
    "menu.race": "RACE",
    "hud.left": { "plural": { "one": "{n} racer left", "other": "{n} racers left" } },
    "rank.place": { "ordinal": { "one": "{n}st", "two": "{n}nd", "few": "{n}rd", "other": "{n}th" } },
    "menu.hello": "Hello, {name}!" } })");
    Write("strings/ru.json", R"({ "language": "ru", "name": "Русский", "decimal": ",", "group": " ",
  "strings": {
    "menu.race": "ГОНКА",
    "hud.left": { "plural": { "one": "остался {n} гонщик", "few": "осталось {n} гонщика",
                              "many": "осталось {n} гонщиков", "other": "осталось {n} гонщика" } },
    "rank.place": { "ordinal": { "other": "{n}-е" } },
    "menu.hello": "Привет, {name}!" } })");
  }
  ~Strings() override {
    Localization::Unload();
    ContentLoader::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((dir_ / path).parent_path());
    std::ofstream(dir_ / path, std::ios::binary) << text;
  }
  void Load() {
    ContentLoader::Init(dir_);
    Localization::Load();
  }
  /// The error of loading the folder as it is now.
  ContentError LoadError() {
    try {
      Load();
    } catch (const ContentError& e) {
      return e;
    }
    ADD_FAILURE() << "the tables loaded";
    return ContentError("", "", "");
  }
  std::filesystem::path dir_;
};

}  // namespace

TEST_F(Strings, CountsPlacesAndArgumentsFollowTheLanguage) {
  Load();
  struct Case {
    const char* language;
    LocalText text;
    const char* shown;
  };
  const Case cases[] = {
      {"en", LocalText("menu.race"), "RACE"},
      {"en", LocalText("hud.left").Count(1), "1 racer left"},
      {"en", LocalText("hud.left").Count(0), "0 racers left"},
      {"en", LocalText("hud.left").Count(12345), "12,345 racers left"},
      {"en", LocalText("rank.place").Count(1), "1st"},
      {"en", LocalText("rank.place").Count(2), "2nd"},
      {"en", LocalText("rank.place").Count(3), "3rd"},
      {"en", LocalText("rank.place").Count(4), "4th"},
      {"en", LocalText("rank.place").Count(11), "11th"},
      {"en", LocalText("rank.place").Count(12), "12th"},
      {"en", LocalText("rank.place").Count(13), "13th"},
      {"en", LocalText("rank.place").Count(21), "21st"},
      {"en", LocalText("rank.place").Count(112), "112th"},
      {"en", LocalText("menu.hello").With("name", std::string("{n} Bob")), "Hello, {n} Bob!"},
      {"ru", LocalText("menu.race"), "ГОНКА"},
      {"ru", LocalText("hud.left").Count(1), "остался 1 гонщик"},
      {"ru", LocalText("hud.left").Count(3), "осталось 3 гонщика"},
      {"ru", LocalText("hud.left").Count(5), "осталось 5 гонщиков"},
      {"ru", LocalText("hud.left").Count(11), "осталось 11 гонщиков"},
      {"ru", LocalText("hud.left").Count(21), "остался 21 гонщик"},
      {"ru", LocalText("hud.left").Count(112), "осталось 112 гонщиков"},
      {"ru", LocalText("hud.left").Count(12345), "осталось 12 345 гонщиков"},
      {"ru", LocalText("rank.place").Count(3), "3-е"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    ASSERT_TRUE(Localization::SetLanguage(c.language));
    EXPECT_EQ(Localization::Get(c.text), c.shown);
  }
  EXPECT_EQ(Localization::FormatNumber("-1234.5"), "-1 234,5");
  // A key no table has shows as itself.
  EXPECT_EQ(Localization::Get("menu.nothing"), "menu.nothing");
}

TEST_F(Strings, PluralRulesOfTheHarderLanguages) {
  using C = PluralCategory;
  const auto ar = *PluralRules::For("ar");
  const std::pair<long long, C> arabic[] = {{0, C::Zero},  {1, C::One},   {2, C::Two},     {3, C::Few},   {10, C::Few},
                                            {11, C::Many}, {99, C::Many}, {100, C::Other}, {103, C::Few}, {-2, C::Two}};
  for (const auto& [n, c] : arabic) EXPECT_EQ(ar.Cardinal(n), c) << n;
  const auto he = *PluralRules::For("he");
  EXPECT_EQ(he.Cardinal(2), C::Two);
  EXPECT_EQ(he.Cardinal(20), C::Other);
  EXPECT_EQ(PluralRules::For("fr")->Cardinal(0), C::One);
  EXPECT_EQ(PluralRules::For("fr")->Ordinal(1), C::One);
  EXPECT_EQ(PluralRules::For("fr")->Ordinal(2), C::Other);
  EXPECT_EQ(PluralRules::For("pt-BR")->Cardinal(0), C::One);
  EXPECT_EQ(PluralRules::For("it")->Ordinal(8), C::Many);
  EXPECT_EQ(PluralRules::For("ja")->Cardinal(1), C::Other);
  EXPECT_EQ(PluralRules::For("ru")->Cardinal(LLONG_MIN), C::Many);
  EXPECT_FALSE(PluralRules::For("xx"));
}

TEST_F(Strings, LoaderFaultsAreContentErrorsAtTheirPlace) {
  struct Case {
    const char* name;
    const char* file;  // written over strings/ru.json, unless it is the list
    const char* text;
    const char* location;
    const char* reason;  // a part of it
  };
  const Case cases[] = {
      {"a missing key", "strings/ru.json",
       R"({ "language": "ru", "name": "Русский", "strings": {
  "hud.left": { "plural": { "one": "a", "few": "b", "many": "c", "other": "d" } },
  "rank.place": { "ordinal": { "other": "{n}-е" } }, "menu.hello": "{name}" } })",
       "/strings", "lacks the key 'menu.race'"},
      {"a key the source lacks", "strings/ru.json",
       R"({ "language": "ru", "name": "Русский", "strings": { "menu.race": "ГОНКА",
  "hud.left": { "plural": { "one": "a", "few": "b", "many": "c", "other": "d" } },
  "rank.place": { "ordinal": { "other": "{n}-е" } }, "menu.hello": "{name}",
  "menu.rase": "typo" } })",
       "/strings/menu.rase", "is not a key of strings/en.json"},
      {"a plural form missing", "strings/ru.json",
       R"({ "language": "ru", "name": "Русский", "strings": { "menu.race": "ГОНКА",
  "hud.left": { "plural": { "one": "a", "other": "d" } } } })",
       "/strings/hud.left/plural", "lacks the 'few' form"},
      {"a plural form the language does not use", "strings/ru.json",
       R"({ "language": "ru", "name": "Русский", "strings": { "menu.race": "ГОНКА",
  "hud.left": { "plural": { "one": "a", "two": "x", "few": "b", "many": "c", "other": "d" } } } })",
       "/strings/hud.left/plural/two", "is not a form ru plural texts use"},
      {"a plural form with no such name", "strings/ru.json",
       R"({ "language": "ru", "name": "Русский", "strings": {
  "hud.left": { "plural": { "single": "a" } } } })",
       "/strings/hud.left/plural/single", "is not a plural form"},
      {"a number for a text", "strings/ru.json",
       R"({ "language": "ru", "name": "Русский", "strings": {
  "menu.race": 7 } })",
       "/strings/menu.race", "is not text"},
      {"a plural form that is not text", "strings/ru.json",
       R"({ "language": "ru", "name": "Русский", "strings": {
  "hud.left": { "plural": { "one": ["a"], "few": "b", "many": "c", "other": "d" } } } })",
       "/strings/hud.left/plural/one", "is not text"},
      {"an argument the source does not give", "strings/ru.json",
       R"({ "language": "ru", "name": "Русский", "strings": { "menu.race": "{player} ГОНКА",
  "hud.left": { "plural": { "one": "a", "few": "b", "many": "c", "other": "d" } },
  "rank.place": { "ordinal": { "other": "{n}-е" } }, "menu.hello": "{name}" } })",
       "/strings/menu.race", "uses the argument {player}"},
      {"another language in the file", "strings/ru.json", R"({ "language": "de", "name": "Deutsch", "strings": {} })",
       "/language", "names the language 'de'"},
      {"a language without rules", "strings/languages.json", R"({ "source": "en", "languages": ["en", "xx"] })",
       "/language", ""},
      {"a list naming the source twice", "strings/languages.json",
       R"({ "source": "en", "languages": ["en",
  "en"] })",
       "/languages/1", "listed twice"},
      {"digits that are not ten", "strings/ru.json",
       R"({ "language": "ru", "name": "Русский", "digits": "0123", "strings": {} })", "/digits", "ten digits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteGood();  // each case on the good folder with one file changed
    Write(c.file, c.text);
    if (std::string(c.name) == "a language without rules")
      Write("strings/xx.json", R"({ "language": "xx", "name": "X", "strings": {} })");
    const ContentError e = LoadError();
    if (std::string(c.name) == "a language without rules") {
      EXPECT_EQ(e.file(), "strings/xx.json");
      EXPECT_NE(e.reason().find("no plural rules"), std::string::npos) << e.what();
      continue;
    }
    EXPECT_EQ(e.file(), c.file) << e.what();
    EXPECT_EQ(e.location(), c.location) << e.what();
    EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
    EXPECT_GT(e.line(), 0) << e.what();
  }
}

TEST_F(Strings, AFileThatIsNotTextIsAContentError) {
  // Bytes that are not UTF-8 inside a text, and a file of binary bytes.
  for (const std::string& bytes : {std::string("{ \"language\": \"ru\", \"name\": \"\xC3\x28\", \"strings\": {} }"),
                                   std::string("\x89PNG\r\n\x1a\n\0\0\0", 11)}) {
    Write("strings/ru.json", bytes);
    const ContentError e = LoadError();
    EXPECT_EQ(e.file(), "strings/ru.json") << e.what();
  }
}

TEST_F(Strings, ChangingTheLanguageCountsAsAChange) {
  Load();
  const int before = Localization::version();
  EXPECT_TRUE(Localization::SetLanguage("ru"));
  EXPECT_GT(Localization::version(), before);
  const int after = Localization::version();
  EXPECT_TRUE(Localization::SetLanguage("ru"));  // the same again is no change
  EXPECT_EQ(Localization::version(), after);
  EXPECT_FALSE(Localization::SetLanguage("de"));  // not in the list
  EXPECT_EQ(Localization::Current(), "ru");
}

TEST_F(Strings, TheSystemLocalePicksALanguageTheListHas) {
  Write("strings/languages.json", R"({ "source": "en", "languages": ["en", "ru", "pt-BR", "zh-Hans"] })");
  Write("strings/pt-BR.json", R"({ "language": "pt-BR", "name": "Português", "strings": {
    "menu.race": "CORRIDA", "hud.left": { "plural": { "one": "{n}", "other": "{n}" } },
    "rank.place": { "ordinal": { "other": "{n}º" } }, "menu.hello": "Olá, {name}!" } })");
  Write("strings/zh-Hans.json", R"({ "language": "zh-Hans", "name": "简体中文", "strings": {
    "menu.race": "比赛", "hud.left": { "plural": { "other": "{n}" } },
    "rank.place": { "ordinal": { "other": "第{n}名" } }, "menu.hello": "{name}" } })");
  Load();
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"ru_RU.UTF-8"}, "ru"}, {{"pt_BR.utf8"}, "pt-BR"},
      {{"pt_PT"}, "pt-BR"},    {{"zh_CN.UTF-8"}, "zh-Hans"},
      {{"zh-TW"}, "zh-Hans"},  {{"C"}, "en"},
      {{"POSIX"}, "en"},       {{"de_DE", "ru"}, "ru"},
      {{"EN-us"}, "en"},       {{}, "en"},
      {{"xx_YY@euro"}, "en"},  {{"sr_RS@latin"}, "en"},
  };
  for (const auto& [wanted, chosen] : cases) EXPECT_EQ(Localization::Match(wanted), chosen) << wanted.size();
  // LC_ALL over LC_MESSAGES over LANG; empty values count as unset.
  using V = std::vector<std::string>;
  EXPECT_EQ(Localization::LanguagesFromEnvironment("de_DE", "ru_RU", "en_US"), V{"de_DE"});
  EXPECT_EQ(Localization::LanguagesFromEnvironment("", "ru_RU", "en_US"), V{"ru_RU"});
  EXPECT_EQ(Localization::LanguagesFromEnvironment(nullptr, nullptr, "pt_BR"), V{"pt_BR"});
  EXPECT_EQ(Localization::LanguagesFromEnvironment(nullptr, nullptr, nullptr), V{});
  // The web build hands over the browser's languages.
  Localization::SetSystemLanguagesProvider([] { return V{"ru-RU", "en"}; });
  EXPECT_EQ(Localization::Match(Localization::SystemLanguages()), "ru");
  Localization::SetSystemLanguagesProvider(nullptr);
}

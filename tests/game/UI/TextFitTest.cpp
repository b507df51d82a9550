// Every text of the menu, the shop, the reward panel, the name and settings popups, the race's
// HUD, popups and ranking table, in every language, at a phone's and a desktop window's shape
// and at one and a half times the text size: each label's shaped text (the real fonts, HarfBuzz)
// fits its rect, no word cut, no line past the rect's edge, no line below its bottom.
#include "MenuScene.h"

#include "game/UI/GameText.h"
#include "game/UI/NumberToLetter.h"

#include "engine/content/ContentLoader.h"
#include "engine/core/Instantiate.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <fmt/format.h>

#include <string>
#include <vector>

using namespace roll;

namespace {

class TextFit : public MenuScene {
protected:
  void TearDown() override { Localization::Reset(); }

  /// Shows every object above a label by key, so every screen is laid out at once.
  static void ShowEveryLabel(const std::vector<GameObject*>& roots) {
    for (GameObject* root : roots)
      for (Text* t : root->GetComponentsInChildren<Text>(true))
        for (Transform* up = t->transform(); up; up = up->parent())
          if (!up->gameObject()->activeSelf()) up->gameObject()->SetActive(true);
  }

  /// Where a label by key (or a number) does not fit its rect, one line each.
  static std::vector<std::string> Misfits(const std::vector<GameObject*>& roots, float scale) {
    std::vector<std::string> out;
    for (GameObject* root : roots)
      for (Text* t : root->GetComponentsInChildren<Text>(true)) {
        if (t->key().empty()) continue;
        RectTransform* rt = t->rectTransform();
        if (!rt) continue;
        const int size = t->fontSize, lo = t->resizeTextMinSize, hi = t->resizeTextMaxSize;
        t->fontSize = std::max(1, static_cast<int>(size * scale));
        t->resizeTextMinSize = std::max(1, static_cast<int>(lo * scale));
        t->resizeTextMaxSize = std::max(1, static_cast<int>(hi * scale));
        const Rect r = rt->rect();
        const Text::Layout& l = t->LayoutFor(r);
        std::string why;
        for (const LaidLine& line : l.lines) {
          if (line.width * l.size > r.width + 0.5f)
            why = fmt::format("a line {:.0f} wide in {:.0f}", line.width * l.size, r.width);
          if (line.endsInWord && t->horizontalOverflow == HorizontalWrapMode::Wrap) why = "a word cut across lines";
        }
        const float asc = t->shaped().ascender, desc = t->shaped().descender;
        const float height = l.lines.empty()
                                 ? 0
                                 : (asc - desc) * l.size + static_cast<float>(l.lines.size() - 1) *
                                                               t->shaped().lineHeight * l.size * t->lineSpacing;
        if (height > r.height + 0.5f)
          why = fmt::format("{} lines {:.0f} high in {:.0f}", l.lines.size(), height, r.height);
        const std::size_t shown = l.lines.size();
        if (t->verticalOverflow == VerticalWrapMode::Truncate && shown < t->shaped().paragraphs.size())
          why = "lines cut off at the bottom";
        if (t->resizeTextForBestFit && l.size < static_cast<float>(t->resizeTextMinSize) - 0.01f)
          why = fmt::format("best fit went to {:.0f}, below its smallest size {}", l.size, t->resizeTextMinSize);
        if (!why.empty()) {
          std::string path = t->gameObject()->name();
          for (Transform* up = t->transform()->parent(); up; up = up->parent())
            path = up->gameObject()->name() + "/" + path;
          out.push_back(fmt::format("{} [{}] \"{}\": {}", path, t->key(), t->text(), why));
        }
        t->fontSize = size;
        t->resizeTextMinSize = lo;
        t->resizeTextMaxSize = hi;
      }
    return out;
  }

  void CheckEveryLanguage(const std::vector<GameObject*>& roots) {
    for (const std::string& language : Localization::Languages())
      for (auto [w, h] : {std::pair{540, 960}, std::pair{1280, 720}})
        for (float scale : {1.0f, 1.5f}) {
          ASSERT_TRUE(Localization::SetLanguage(language));
          Screen::SetSize(w, h);
          loop.RunFrame();
          for (const std::string& misfit : Misfits(roots, scale))
            ADD_FAILURE() << language << " " << w << "x" << h << " at " << scale * 100 << " %: " << misfit;
        }
  }

  static std::vector<GameObject*> Roots() {
    const auto& roots = SceneManager::GetActiveScene()->GetRootGameObjects();
    return {roots.begin(), roots.end()};
  }
};

}  // namespace

TEST_F(TextFit, TheMenuShopRewardAndPopupsFitInEveryLanguage) {
  PlayerName::SavePlayerName("Ana");
  Open(1234567);
  const std::vector<GameObject*> roots = Roots();
  ShowEveryLabel(roots);
  // The labels code fills, at their longest.
  for (Text* t : menu->gameObject()->GetComponentsInChildren<Text>(true))
    if (t->gameObject()->name() == "Place") t->SetLocalized(Utility::NumberToLetter::PositionText(12));
  // The shop's name line with each skin's name.
  Text* skinName = Find("Shop Panel/Bottom/Skin Name")->GetComponent<Text>();
  for (const PlayerSkin& skin : skins->skins) {
    SCOPED_TRACE(skin.name);
    skinName->SetKey(skin.nameKey);
    CheckEveryLanguage(roots);
  }
}

TEST_F(TextFit, TheRaceHudPopupsAndRankingFitInEveryLanguage) {
  Physics::LoadCollisionMatrix();
  roll::ContentLoader::Get().LoadSceneFile("scenes/race.json");
  loop.RunFrame();
  const std::vector<GameObject*> roots = Roots();
  // A rank card of the table, the player's with a best time.
  for (GameObject* root : roots)
    if (Transform* content = root->transform()->Find("Ranking Table/Scroll View/Content")) {
      GameObject* card = Instantiate(*ContentLoader::Get().LoadTemplate("templates/ui/rank_card.json"), content);
      for (Text* t : card->GetComponentsInChildren<Text>(true)) {
        if (t->gameObject()->name() == "Position") t->SetLocalized(Utility::NumberToLetter::PositionText(11));
        if (t->gameObject()->name() == "Name") t->SetKey(GameText::kPlayer);
        if (t->gameObject()->name() == "Best Time")
          t->SetLocalized(LocalText("time.best").With("time", LocalText::Number{"12:34:56"}));
        if (t->gameObject()->name() == "Time") t->SetKey(GameText::kDidNotFinish);
      }
    }
  ShowEveryLabel(roots);
  for (GameObject* root : roots)
    for (Text* t : root->GetComponentsInChildren<Text>(true))
      if (t->gameObject()->name() == "Label" && t->text().rfind("FINISH", 0) == 0)
        t->SetLocalized(LocalText(GameText::kFinishIn).Count(20));
  CheckEveryLanguage(roots);
}

TEST(StringTables, EveryKeyHasATextInEveryLanguage) {
  ContentLoader::Init(ROLL_CONTENT_DIR);
  ASSERT_TRUE(Localization::EnsureLoaded());
  const std::vector<std::string> languages = Localization::Languages();
  EXPECT_EQ(languages.size(), 12u);
  const StringTable* source = Localization::Table("en");
  ASSERT_NE(source, nullptr);
  for (const std::string& language : languages) {
    const StringTable* table = Localization::Table(language);
    ASSERT_NE(table, nullptr) << language;
    for (const auto& [key, entry] : source->entries()) {
      const StringTable::Entry* e = table->Find(key);
      ASSERT_NE(e, nullptr) << language << " " << key;
      bool any = false;
      for (const std::string& form : e->forms) any = any || !form.empty();
      EXPECT_TRUE(any) << language << " has no text for " << key;
      // The same number of lines as the source: a label sized for two lines gets two.
      const auto lines = [](const std::string& s) { return std::count(s.begin(), s.end(), '\n'); };
      EXPECT_EQ(lines(e->forms[5]), lines(entry.forms[5])) << language << " " << key;
    }
  }
  // And every key the game's code shows.
  for (const char* key : GameText::kAll) EXPECT_TRUE(Localization::HasKey(key)) << key;
  Localization::Unload();
  ContentLoader::Shutdown();
}

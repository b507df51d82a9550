// The finish and reward panel of the main menu: the place, its reward from the level asset's
// table, and a claim that pays once.
#include "MenuScene.h"

#include "game/Progress/LevelsSO.h"
#include "game/Progress/ResourceActions.h"
#include "game/UI/FinishRace.h"
#include "game/UI/NumberToLetter.h"

#include "engine/ui/NumberText.h"

using namespace roll;

namespace {

class RewardPanel : public MenuScene {
protected:
  FinishRace* OpenAfterRace(int place, float money = 0) {
    RaceActions::isFinishRace = true;
    RaceActions::finishPosition = place;
    PlayerName::SavePlayerName("Ann");
    Open(money);
    GameObject* go = Find("Finish Race Panel");
    return go ? go->GetComponent<FinishRace>() : nullptr;
  }
};

int moneySets = 0;
void CountMoneySet() { ++moneySets; }

}  // namespace

TEST_F(RewardPanel, EachPlaceShowsAndPaysItsReward) {
  const std::vector<float> table = ContentLoader::Get().LoadAsset<LevelsSO>("assets/levels.json")->moneyEarnings;
  ASSERT_GE(table.size(), 8u);
  // Every place of the table, and one past its end, which pays nothing.
  for (int place = 0; place <= static_cast<int>(table.size()); ++place) {
    SCOPED_TRACE(place);
    const float reward = place < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(place)] : 0.0f;
    FinishRace* panel = OpenAfterRace(place, 100);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_EQ(panel->win->activeSelf(), place == 0);
    EXPECT_EQ(panel->lose->activeSelf(), place != 0);
    EXPECT_EQ((place == 0 ? panel->winPlayerName : panel->losePlayerName)->text(), "Ann");
    EXPECT_EQ(panel->positionText->text(), Utility::NumberToLetter::PositionString(place));
    EXPECT_EQ(panel->coinRewardText->text(), NumberToText(reward));

    moneySets = 0;
    ResourceSystem::ResourceActions::OnMoneySet.Subscribe(&CountMoneySet);
    Seconds(1.05f);
    panel->OnClickClaimButton();
    ResourceSystem::ResourceActions::OnMoneySet.Unsubscribe(&CountMoneySet);
    EXPECT_EQ(moneySets, 1) << "a reward of 0 is announced too";
    EXPECT_FLOAT_EQ(Money(), 100 + reward);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Money"), 100 + reward);
    EXPECT_FALSE(RaceActions::isFinishRace);
    EXPECT_EQ(RaceActions::finishPosition, 0);
    Clean();
  }
}

TEST_F(RewardPanel, ClaimWorksOnlyAfterTheEntranceAndPaysOnce) {
  FinishRace* panel = OpenAfterRace(3, 10);
  ASSERT_NE(panel, nullptr);
  const float reward = panel->levelsSO->moneyEarnings[3];
  auto* rect = panel->finishRacePanel.get();
  const float restY = rect->anchoredPosition().y;

  // During the entrance the button is off and a press that reaches it pays nothing.
  Seconds(0.5f);
  EXPECT_FALSE(panel->claimButton->IsInteractable());
  panel->OnClickClaimButton();
  EXPECT_FLOAT_EQ(Money(), 10);
  EXPECT_TRUE(RaceActions::isFinishRace);

  Seconds(0.55f);
  EXPECT_TRUE(panel->claimButton->IsInteractable());
  // Two taps landing in the same frame: the second finds the reward paid.
  panel->OnClickClaimButton();
  panel->OnClickClaimButton();
  EXPECT_FLOAT_EQ(Money(), 10 + reward);
  EXPECT_FALSE(panel->claimButton->IsInteractable());

  // The panel leaves upwards and hides; still no second payment.
  Seconds(0.5f);
  EXPECT_GT(rect->anchoredPosition().y, restY + 10);
  panel->OnClickClaimButton();
  Seconds(0.6f);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(Money(), 10 + reward);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Money"), 10 + reward);

  // Back in the menu without a new race: no panel.
  World::Get().Reset();
  ContentLoader::Get().LoadSceneFile("scenes/menu.json");
  menu = FindObjectOfType<MainMenuUIController>();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(Find("Finish Race Panel")->activeSelf());
}

TEST_F(RewardPanel, BlocksSlideInToTheirLayoutPlaces) {
  FinishRace* panel = OpenAfterRace(0);
  ASSERT_NE(panel, nullptr);
  // Right after opening the blocks stand at their start places, faded out.
  EXPECT_LT(panel->profilImage->anchoredPosition().x, -500);
  EXPECT_GT(panel->rewardPanel->anchoredPosition().x, 500);
  EXPECT_LT(panel->positionPanelCanvasGroup->alpha(), 0.2f);
  Seconds(1.05f);
  for (RectTransform* block : {panel->profilImage.get(), panel->positionPanel.get(), panel->rewardPanel.get(),
                               panel->claimButton->gameObject()->GetComponent<RectTransform>()})
    EXPECT_NEAR(block->anchoredPosition().x, 0, 1e-3f) << block->gameObject()->name();
  EXPECT_FLOAT_EQ(panel->positionPanelCanvasGroup->alpha(), 1);
  EXPECT_FLOAT_EQ(panel->rewardPanelCanvasGroup->alpha(), 1);
}

TEST_F(RewardPanel, TheAvatarIsTheEquippedSkin) {
  // The starter skin, and a bought skin worn in the race just run.
  for (int equipped : {0, 3}) {
    SCOPED_TRACE(equipped);
    if (equipped) {
      Prefs::SetInt("Bumble", 1);
      Prefs::SetInt(PlayerSkinDatabase::playerSkinIndex, equipped);
    }
    FinishRace* panel = OpenAfterRace(2);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(skins->EquipedSkinIndex(), equipped);
    const Sprite* icon = skins->skins[static_cast<std::size_t>(equipped)].IconSprite();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(panel->profilSkinImage->sprite(), icon);
    EXPECT_TRUE(panel->profilSkinImage->transform()->IsChildOf(panel->profilImage->transform()))
        << "the avatar slides in with the picture";
    Clean();
  }
}

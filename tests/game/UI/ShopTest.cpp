// The shop panel of the main menu with its cards, buy and equip buttons, and the showroom stage.
#include "MenuScene.h"

#include "game/UI/ShopController.h"
#include "game/UI/Showroom.h"
#include "game/UI/SkinCardController.h"
#include "game/UI/UiBurst.h"

#include "engine/ui/NumberText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <tuple>

using namespace roll;

namespace {

class Shop : public MenuScene {
protected:
  ShopController* OpenShop(float money) {
    Open(money);
    GameObject* panel = Find("Shop Panel");
    if (!panel) return nullptr;
    panel->SetActive(true);
    loop.RunFrame();
    return panel->GetComponent<ShopController>();
  }
  void Close(ShopController* shop) { shop->gameObject()->SetActive(false); }
  static void Click(ShopController* shop, int skin) {
    shop->skinCards[static_cast<std::size_t>(skin)]->OnClickSkinCard();
  }
  static bool Shown(const Button* b) { return b->gameObject()->activeSelf(); }
  static Showroom* Stage() { return Showroom::instance(); }
  /// World x of the showroom's models, in child order.
  static std::vector<float> ModelsX() {
    std::vector<float> xs;
    Transform* t = Stage()->transform();
    for (int i = 0; i < t->childCount(); ++i) xs.push_back(t->GetChild(i)->position().x);
    return xs;
  }
};

}  // namespace

TEST_F(Shop, ButtonsFollowTheSelectedSkin) {
  // Skin 2 owned and not worn; 150 coins.
  Prefs::SetInt("Tennis Ace", 1);
  ShopController* shop = OpenShop(150);
  ASSERT_NE(shop, nullptr);
  ASSERT_EQ(shop->skinCards.size(), skins->skins.size());
  EXPECT_EQ(shop->content->childCount(), static_cast<int>(skins->skins.size()));
  EXPECT_EQ(shop->skinCards[0]->cardImage->sprite(), shop->skinCards[0]->select.get());
  for (std::size_t i = 1; i < shop->skinCards.size(); ++i)
    EXPECT_NE(shop->skinCards[i]->cardImage->sprite(), shop->skinCards[i]->select.get()) << i;
  for (const auto& card : shop->skinCards) EXPECT_NE(card->iconImage->sprite(), nullptr) << card->SkinID();

  struct Case {
    int skin;
    const char* what;
    bool buy, equip, buyable;
  };
  const Case cases[] = {
      {0, "equipped", false, false, false},       {2, "owned", false, true, false},
      {1, "affordable (100)", true, false, true}, {6, "unaffordable (500)", true, false, false},
      {2, "owned again", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Click(shop, c.skin);
    EXPECT_EQ(shop->selectSkinCardIndex, c.skin);
    EXPECT_EQ(Shown(shop->buyButton.get()), c.buy);
    EXPECT_EQ(Shown(shop->equipButton.get()), c.equip);
    if (c.buy) {
      EXPECT_EQ(shop->buyButton->interactable(), c.buyable);
      EXPECT_EQ(shop->costText->text(), NumberToText(skins->skins[static_cast<std::size_t>(c.skin)].cost));
      EXPECT_EQ(shop->costText->color(), c.buyable ? shop->costColor : shop->shortCostColor);
    }
    EXPECT_EQ(shop->shortButton->gameObject()->activeSelf(), c.buy && !c.buyable) << "only a skin out of reach";
    // A shown button is drawn opaque, pressable or not: the "EQUIPPED" line under it stays hidden.
    for (Button* b : {shop->buyButton.get(), shop->equipButton.get()}) {
      if (!Shown(b)) continue;
      b->UpdateVisualState();  // as drawing does
      EXPECT_EQ(b->targetGraphic()->tint().a, 1.0f) << b->gameObject()->name();
    }
    // Only the clicked card wears the selected frame.
    for (const auto& card : shop->skinCards)
      EXPECT_EQ(card->cardImage->sprite() == card->select.get(), card->SkinID() == c.skin) << card->SkinID();
  }
}

TEST_F(Shop, BuyingThenEquippingStoresBoth) {
  ShopController* shop = OpenShop(250);
  ASSERT_NE(shop, nullptr);
  Click(shop, 3);  // Bumble, 200
  ASSERT_TRUE(shop->buyButton->interactable());
  shop->OnClickBuyButton();
  EXPECT_FLOAT_EQ(Money(), 50);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Money"), 50);
  EXPECT_EQ(Prefs::GetInt("Bumble"), 1);
  EXPECT_TRUE(skins->skins[3].IsPurchased());
  EXPECT_FALSE(Shown(shop->buyButton.get()));
  EXPECT_TRUE(Shown(shop->equipButton.get()));
  // A second press that reaches the hidden button pays nothing more.
  shop->OnClickBuyButton();
  EXPECT_FLOAT_EQ(Money(), 50);

  shop->OnClickEquipButton();
  EXPECT_EQ(Prefs::GetInt("Player Skin Index"), 3);
  EXPECT_EQ(skins->EquipedSkinIndex(), 3);
  EXPECT_FALSE(Shown(shop->buyButton.get()));
  EXPECT_FALSE(Shown(shop->equipButton.get()));
  EXPECT_EQ(audio.Calls(AudioCall::Op::PlayOneShot).size(), 3u);  // the card, the purchase, equipping
}

TEST_F(Shop, ARefusedPurchaseStoresNothing) {
  ShopController* shop = OpenShop(150);
  ASSERT_NE(shop, nullptr);
  Click(shop, 3);  // 200 coins
  EXPECT_FALSE(shop->buyButton->interactable());
  shop->OnClickBuyButton();  // reached anyway
  EXPECT_FLOAT_EQ(Money(), 150);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Money"), 150);
  EXPECT_EQ(Prefs::GetInt("Bumble", -1), 0);
  EXPECT_FALSE(skins->skins[3].IsPurchased());
  // Nor can a skin not owned be equipped.
  shop->OnClickEquipButton();
  EXPECT_EQ(skins->EquipedSkinIndex(), 0);
  EXPECT_TRUE(Shown(shop->buyButton.get()));
}

TEST_F(Shop, CardsAreBuiltOnceAndClosingGoesBackToTheEquippedSkin) {
  ShopController* shop = OpenShop(0);
  ASSERT_NE(shop, nullptr);
  const int cards = static_cast<int>(skins->skins.size());
  for (int opening = 0; opening < 3; ++opening) {
    Click(shop, 5);
    loop.RunFrames(10);  // mid-change
    Close(shop);
    // The equipped model stands alone at the main spot at once.
    loop.RunFrame();
    EXPECT_EQ(ModelsX(), std::vector<float>{0});
    EXPECT_EQ(Stage()->modelIndex, 0);
    EXPECT_EQ(shop->selectSkinCardIndex, 0);
    shop->gameObject()->SetActive(true);
    loop.RunFrame();
    EXPECT_EQ(shop->content->childCount(), cards);
    EXPECT_EQ(static_cast<int>(shop->skinCards.size()), cards);
    EXPECT_EQ(shop->skinCards[0]->cardImage->sprite(), shop->skinCards[0]->select.get());
  }
  // Every card shows its skin's icon, read when the database loaded.
  for (int i = 0; i < cards; ++i) {
    const Image* icon = shop->skinCards[static_cast<std::size_t>(i)]->iconImage.get();
    EXPECT_NE(icon->sprite(), nullptr);
    EXPECT_EQ(icon->sprite(), skins->skins[static_cast<std::size_t>(i)].IconSprite()) << i;
  }
}

// Closing the shop mid-change, whichever skin is arriving: the equipped model stands alone on
// the stage at once, the equipped one included when it was picked again just before.
TEST_F(Shop, ClosingMidChangeLeavesTheEquippedModelAloneOnTheStage) {
  struct Case {
    const char* what;
    std::vector<int> clicks;  // a full change between clicks, the last one cut short
  };
  const Case cases[] = {{"another skin arriving", {5}},
                        {"the equipped skin arriving again", {5, 0}},
                        {"the equipped skin arriving from the other side", {0, 3, 0}}};
  ShopController* shop = OpenShop(0);
  ASSERT_NE(shop, nullptr);
  for (const Case& c : cases) {
    for (std::size_t i = 0; i < c.clicks.size(); ++i) {
      Click(shop, c.clicks[i]);
      loop.RunFrames(i + 1 < c.clicks.size() ? 45 : 10);
    }
    Close(shop);
    loop.RunFrame();
    EXPECT_EQ(ModelsX(), std::vector<float>{0}) << c.what;
    EXPECT_EQ(Stage()->modelIndex, 0) << c.what;
    loop.RunFrames(60);
    EXPECT_EQ(ModelsX(), std::vector<float>{0}) << c.what << ": and stays there";
    shop->gameObject()->SetActive(true);
    loop.RunFrame();
  }
}

TEST_F(Shop, ShowroomSlidesModelsInFromTheSideOfTheList) {
  ShopController* shop = OpenShop(0);
  ASSERT_NE(shop, nullptr);
  const float next = Stage()->nextSpawnPosition->position().x;
  const float previous = Stage()->previousSpawnPosition->position().x;
  ASSERT_GT(next, 1);
  ASSERT_LT(previous, -1);
  EXPECT_EQ(ModelsX(), std::vector<float>{0});

  // Forward: the new model comes from the next side, the old one leaves to the previous side.
  Click(shop, 1);
  loop.RunFrame();
  Seconds(0.7f);
  EXPECT_EQ(ModelsX(), std::vector<float>{0});
  Click(shop, 3);
  loop.RunFrames(2);
  std::vector<float> xs = ModelsX();
  ASSERT_EQ(xs.size(), 2u);
  EXPECT_LT(xs[0], 0);     // skin 1 leaving
  EXPECT_GT(xs[1], 0.5f);  // skin 3 arriving
  Seconds(0.7f);
  EXPECT_EQ(ModelsX(), std::vector<float>{0});

  // Backward, cut short by another click: the leaving model goes at once, skin 2's model leaves
  // from where it got to and skin 4's arrives at the main spot.
  Click(shop, 2);
  loop.RunFrames(10);
  xs = ModelsX();
  ASSERT_EQ(xs.size(), 2u);
  EXPECT_GT(xs[0], 0.5f);   // skin 3 leaving to the next side
  EXPECT_LT(xs[1], -0.5f);  // skin 2 arriving from the previous side
  const float cut = xs[1];
  Click(shop, 4);
  loop.RunFrame();
  xs = ModelsX();
  ASSERT_EQ(xs.size(), 2u);
  EXPECT_LE(xs[0], cut + 0.5f);  // skin 2, from about where it was
  EXPECT_GT(xs[1], 0.5f);        // skin 4 from the next side
  Seconds(0.7f);
  EXPECT_EQ(ModelsX(), std::vector<float>{0});
  EXPECT_EQ(Stage()->modelIndex, 4);
}

TEST_F(Shop, CardsMarkTheEquippedAndOwnedSkinsAndPriceTheRest) {
  Prefs::SetInt("Tennis Ace", 1);
  ShopController* shop = OpenShop(250);
  ASSERT_NE(shop, nullptr);
  // Per card: equipped mark, owned mark, price tag.
  auto marks = [&](int skin) {
    const SkinCardController* card = shop->skinCards[static_cast<std::size_t>(skin)].get();
    return std::tuple{card->equippedMark->activeSelf(), card->ownedMark->activeSelf(), card->priceTag->activeSelf()};
  };
  using Marks = std::tuple<bool, bool, bool>;
  EXPECT_EQ(marks(0), Marks(true, false, false)) << "equipped";
  EXPECT_EQ(marks(2), Marks(false, true, false)) << "owned";
  for (int skin : {1, 3, 4, 5, 6, 7}) {
    EXPECT_EQ(marks(skin), Marks(false, false, true)) << skin;
    EXPECT_EQ(shop->skinCards[static_cast<std::size_t>(skin)]->priceText->text(),
              NumberToText(skins->skins[static_cast<std::size_t>(skin)].cost))
        << skin;
  }

  // Buying skin 3 takes its price off its card; equipping it moves the equipped mark.
  Click(shop, 3);
  shop->OnClickBuyButton();
  EXPECT_EQ(marks(3), Marks(false, true, false));
  shop->OnClickEquipButton();
  EXPECT_EQ(marks(3), Marks(true, false, false));
  EXPECT_EQ(marks(0), Marks(false, true, false));
}

TEST_F(Shop, APurchaseCelebratesAndATapOutOfReachAnswers) {
  ShopController* shop = OpenShop(250);
  ASSERT_NE(shop, nullptr);
  auto* coins = Find("Shop Panel/Header/Coins/Amount")->GetComponent<Text>();
  auto* buyRect = shop->buyButton->GetComponent<RectTransform>();
  const Vector2 rest = buyRect->anchoredPosition();

  // 250 coins buy Bumble (200): its sound, the burst, the counter.
  Click(shop, 3);
  audio.Clear();
  shop->OnClickBuyButton();
  ASSERT_EQ(audio.Calls(AudioCall::Op::PlayOneShot).size(), 1u);
  EXPECT_EQ(audio.Calls(AudioCall::Op::PlayOneShot)[0].clip, shop->buyClip.get());
  EXPECT_TRUE(shop->purchaseBurst->IsPlaying());
  EXPECT_TRUE(shop->purchaseBurst->gameObject()->activeSelf());
  loop.RunFrame();
  EXPECT_EQ(coins->text(), "50");
  Seconds(1);
  EXPECT_FALSE(shop->purchaseBurst->gameObject()->activeSelf()) << "the sparks are gone";

  // 50 coins do not reach Cherry (100): a tap shakes the button and sounds the error, twice
  // over, buying nothing; the button comes back to its place.
  Click(shop, 1);
  ASSERT_TRUE(shop->shortButton->gameObject()->activeInHierarchy());
  audio.Clear();
  float moved = 0;
  for (int tap = 0; tap < 2; ++tap) {
    shop->OnClickShortButton();
    for (int f = 0; f < 10; ++f) {
      loop.RunFrame();
      moved = std::max(moved, std::abs(buyRect->anchoredPosition().x - rest.x));
    }
  }
  EXPECT_GT(moved, 5) << "the buy button shakes";
  Seconds(0.5f);
  EXPECT_EQ(buyRect->anchoredPosition(), rest);
  const auto sounds = audio.Calls(AudioCall::Op::PlayOneShot);
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[1].clip, shop->errorClip.get());
  EXPECT_FLOAT_EQ(Money(), 50);
  EXPECT_FALSE(skins->skins[1].IsPurchased());
  EXPECT_FALSE(shop->purchaseBurst->gameObject()->activeSelf());
}

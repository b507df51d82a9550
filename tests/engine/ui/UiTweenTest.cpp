#include "UiFixture.h"

#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

using namespace roll;

TEST_F(UiTest, Tweens_AnchorMoveShakeScaleAndFades) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = Box(canvas->gameObject(), "Okay", {100, 50}, {200, 100});
  auto* image = rt->gameObject()->AddComponent<Image>();
  auto* group = rt->gameObject()->AddComponent<CanvasGroup>();
  auto* label = Box(rt->gameObject(), "Label", {0, 0}, {200, 100})->gameObject()->AddComponent<Text>();
  UiSystem::LayoutAll();

  tween::DOAnchorPos(rt, {300, 50}, 1.0f).SetEase(Ease::Linear);
  tween::DOFade(group, 0.0f, 1.0f).SetEase(Ease::Linear);
  tween::DOFade(image, 0.5f, 1.0f).SetEase(Ease::Linear);
  tween::DOFade(label, 0.0f, 1.0f).SetEase(Ease::Linear);
  tween::DOScale(rt->transform(), 1.2f, 1.0f).SetEase(Ease::Linear);
  Step(30);
  EXPECT_NEAR(rt->anchoredPosition().x, 200, 1.0f);
  EXPECT_NEAR(group->alpha(), 0.5f, 0.02f);
  EXPECT_NEAR(image->color().a, 0.75f, 0.02f);
  EXPECT_NEAR(label->color().a, 0.5f, 0.02f);
  EXPECT_EQ(label->color().r, 1.0f);  // only the alpha moves
  EXPECT_NEAR(rt->transform()->localScale().x, 1.1f, 0.01f);
  Step(40);
  EXPECT_EQ(rt->anchoredPosition(), Vector2(300, 50));
  // The layout keeps the tweened place: the pivot sits 300 right of the canvas centre.
  UiSystem::LayoutAll();
  EXPECT_NEAR(rt->GetWorldCorners()[0].x, 540 + 300 - 100 * 1.2f, 0.01f);

  // A refusal shake: 15 units on x only, back where it started after half a second.
  Random::InitState(3);
  tween::DOShakeAnchorPos(rt, 0.5f, Vector2(15, 0), 15, 0, false, false);
  float widest = 0;
  for (int i = 0; i < 20; ++i) {
    Step();
    widest = std::max(widest, std::fabs(rt->anchoredPosition().x - 300));
    EXPECT_EQ(rt->anchoredPosition().y, 50);
  }
  EXPECT_GT(widest, 5);
  EXPECT_LE(widest, 15.01f);
  Step(15);
  EXPECT_EQ(rt->anchoredPosition(), Vector2(300, 50));
}

TEST_F(UiTest, Tweens_StopWithTheirTarget) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = Box(canvas->gameObject(), "Gone", {0, 0}, {100, 100});
  auto handle = tween::DOAnchorPosX(rt, 500, 1.0f);
  Step(5);
  Object::Destroy(rt->gameObject());
  Step(60);  // no crash, the tween ends with its target
  EXPECT_FALSE(handle.IsActive());
}

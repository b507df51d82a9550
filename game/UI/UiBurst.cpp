#include "game/UI/UiBurst.h"

#include "engine/content/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformShortcuts.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiShortcuts.h"
#include "engine/ui/Image.h"

using namespace roll;

void UiBurst::Awake() {
  Transform* t = transform();
  for (int i = 0; i < t->childCount(); ++i)
    if (auto* rect = t->GetChild(i)->gameObject()->GetComponent<RectTransform>())
      sparks.push_back({Ref<RectTransform>(rect), rect->anchoredPosition()});
}

void UiBurst::Play() {
  gameObject()->SetActive(true);
  playing = true;
  for (const Spark& spark : sparks) {
    RectTransform* rect = spark.rect.get();
    if (!rect) continue;
    Tweens::Kill(rect);
    Tweens::Kill(rect->transform());
    rect->SetAnchoredPosition(Vector2::zero());
    rect->transform()->SetLocalScale(Vector3::one() * 0.4f);
    rect->transform()->SetLocalEulerAngles(Vector3::zero());
    tween::DOAnchorPos(rect, spark.place, duration).SetEase(Ease::OutCubic);
    tween::DOScale(rect->transform(), 1.0f, duration * 0.4f).SetEase(Ease::OutBack);
    tween::DOLocalRotate(rect->transform(), Vector3(0, 0, 180), duration).SetEase(Ease::OutQuad);
    if (auto* image = rect->gameObject()->GetComponent<Image>()) {
      Tweens::Kill(image);
      Color c = image->color();
      c.a = 1;
      image->SetColor(c);
      tween::DOFade(image, 0.0f, duration * 0.5f).SetDelay(duration * 0.5f).SetEase(Ease::InQuad);
    }
  }
  const Ref<UiBurst> self(this);
  // The one timer of this burst: a later Play kills it with the rest and starts its own.
  Tweens::Kill(this);
  Tween::DelayedCall(duration, [self] {
    if (UiBurst* burst = self.get()) {
      burst->playing = false;
      burst->gameObject()->SetActive(false);
    }
  }).SetTarget(this);
}

// clang-format off
void UiBurst::Reflect(TypeBuilder<UiBurst>& t) {
  t.Field("duration", &UiBurst::duration).Min(0.05f).Operation("Play", &UiBurst::Play);
}
// clang-format on

ROLL_COMPONENT(UiBurst, roll::Component)

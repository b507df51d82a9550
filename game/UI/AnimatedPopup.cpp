#include "game/UI/AnimatedPopup.h"

#include "engine/content/Reflection.h"
#include "engine/tween/TransformShortcuts.h"
#include "engine/tween/UiShortcuts.h"

using namespace roll;

void AnimatedPopup::Open(GameObject* root) {
  root->SetActive(true);
  panel->SetLocalScale(Vector3::zero());
  panelGroup->interactable = false;
  tween::DOFade(background.get(), alpha, fadeDuration);
  PlaySound(openSound.get());
  // The callback holds its own reference instead of `this` and checks it, since the group may be
  // gone by the time the tween ends.
  const Ref<CanvasGroup> group(panelGroup);
  tween::DOScale(panel.get(), Vector3::one(), scaleDuration).SetEase(Ease::OutBack).OnComplete([group] {
    if (CanvasGroup* g = group.get()) g->interactable = true;
  });
}

void AnimatedPopup::Close() {
  panel->SetLocalScale(Vector3::one());
  panelGroup->interactable = false;
  tween::DOFade(background.get(), 0.0f, fadeDuration);
  PlaySound(closeSound.get());
  const Ref<CanvasGroup> group(panelGroup);
  const Ref<GameObject> root(parent);
  tween::DOScale(panel.get(), Vector3::zero(), scaleDuration).SetEase(Ease::InBack).OnComplete([group, root] {
    if (CanvasGroup* g = group.get()) g->interactable = true;
    // Done only at the end, since deactivating the root earlier would hide the shrinking body.
    if (GameObject* r = root.get()) r->SetActive(false);
  });
}

void AnimatedPopup::PlaySound(AudioClip* clip) {
  if (clip && audioSource) audioSource->PlayOneShot(clip);
}

// clang-format off
void AnimatedPopup::Reflect(TypeBuilder<AnimatedPopup>& t) {
  t.Field("parent", &AnimatedPopup::parent).Required()
      .Field("background", &AnimatedPopup::background).Required()
      .Field("alpha", &AnimatedPopup::alpha).Range(0, 1)
      .Field("fadeDuration", &AnimatedPopup::fadeDuration).Min(0)
      .Field("panel", &AnimatedPopup::panel).Required()
      .Field("scaleDuration", &AnimatedPopup::scaleDuration).Min(0)
      .Field("panelGroup", &AnimatedPopup::panelGroup).Required()
      .Field("audioSource", &AnimatedPopup::audioSource)
      .Field("openSound", &AnimatedPopup::openSound)
      .Field("closeSound", &AnimatedPopup::closeSound);
}
// clang-format on

ROLL_COMPONENT(AnimatedPopup, roll::Component)

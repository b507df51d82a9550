#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

/// What the settings and restart popups share: a dimming background that fades in while the
/// body grows from nothing with a slight overshoot, and the reverse on closing, each with its
/// sound. The body's controls react only while the popup stands fully open or fully closed.
class AnimatedPopup : public roll::Component {
public:
  /// Root of the popup; deactivated when the closing animation ends.
  roll::Ref<roll::GameObject> parent;
  /// The dimming background whose alpha is animated.
  roll::Ref<roll::Image> background;
  /// The background's alpha while the popup is open.
  float alpha = 0.6f;
  /// Seconds of the background fade, both ways.
  float fadeDuration = 0.5f;
  /// The popup's body, scaled in and out.
  roll::Ref<roll::Transform> panel;
  /// Seconds of the body's scale animation, both ways.
  float scaleDuration = 0.5f;
  /// The body's controls.
  roll::Ref<roll::CanvasGroup> panelGroup;
  /// Plays the open and close sounds; may be empty, and so may the sounds.
  roll::Ref<roll::AudioSource> audioSource;
  roll::Ref<roll::AudioClip> openSound;
  roll::Ref<roll::AudioClip> closeSound;

  static void Reflect(roll::TypeBuilder<AnimatedPopup>& t);

protected:
  AnimatedPopup() = default;

  /// Activates `root`, then fades the background in and grows the body.
  void Open(roll::GameObject* root);
  /// Fades the background out and shrinks the body; `parent` goes inactive at the end.
  void Close();

private:
  void PlaySound(roll::AudioClip* clip);
};

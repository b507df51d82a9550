#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

/// The access popup's own rows: the text size, reduced motion, and
/// the reset of the keys to their defaults. Each choice is kept in the store and takes effect
/// at once; `ApplyStored` applies them at start:
///
/// - "Text Size": 100, 125 or 150 (per cent of the styles' sizes; absent or another value 100);
/// - "Reduced Motion": 1 = no shakes, no overshooting popups, shorter slides.
class AccessSettings : public roll::Component {
public:
  static constexpr const char* kTextSizeKey = "Text Size";
  static constexpr const char* kReducedMotionKey = "Reduced Motion";

  roll::Ref<roll::Text> textSizeValue;
  roll::Ref<roll::Text> reducedMotionValue;
  /// The line that says why a key was refused; cleared by a reset. May be empty.
  roll::Ref<roll::Text> status;
  roll::Ref<roll::AudioSource> audioSource;
  roll::Ref<roll::AudioClip> clickSound;

  void OnEnable() override;
  void OnPressTextSize();
  void OnPressReducedMotion();
  void OnPressResetKeys();

  /// The stored text size in per cent: 100, 125 or 150.
  static int StoredTextSize();
  /// The text size after `percent`, round to 100.
  static int NextTextSize(int percent);
  static void ApplyStored();

  static void Reflect(roll::TypeBuilder<AccessSettings>& t);

private:
  void PlayClick();
  void ShowValues();
};

#pragma once

#include "game/Core/KeyBindings.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

#include <cstdint>

/// A row of the access popup that shows an action's key. A press waits for a key ("Press a
/// key"): the next key that goes down becomes the action's, unless another action has it or the
/// game keeps it, which the status line says; Escape gives up. While it waits, the race reads
/// none of its keys.
class KeyRemapRow : public roll::Component {
public:
  KeyAction action = KeyAction::Left;
  /// Shows the key, or "Press a key" while waiting.
  roll::Ref<roll::Text> keyName;
  /// Says why a key was refused; may be empty.
  roll::Ref<roll::Text> status;
  roll::Ref<roll::AudioSource> audioSource;
  roll::Ref<roll::AudioClip> clickSound;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  /// The row's press handler.
  void OnPressKeyRow();

  bool capturing() const { return capturing_; }

  static void Reflect(roll::TypeBuilder<KeyRemapRow>& t);

private:
  void ShowKey();
  void Finish();

  bool capturing_ = false;
  std::int64_t pressFrame_ = 0;
  roll::KeyCode shown_ = roll::KeyCode::None;
};

#pragma once

#include "engine/audio/AudioBackend.h"

namespace roll {

/// The backend every `AudioSource` plays through. Until told otherwise that is a
/// `NullAudioBackend`. The first use adds the audio update to the loop's input phase, where
/// the backend gets the frame's real time.
class AudioSystem {
public:
  /// Plays through `backend` from now on (null: the built-in null backend). The backend must
  /// outlive its use. Sources already playing are not moved over, so choose the backend before
  /// anything plays; the listener's volume and pause are handed to the new one.
  static void SetBackend(AudioBackend* backend);
  static AudioBackend& backend();

  /// A new handle for a source; never 0, never given twice in a run.
  static AudioSourceId NewSourceId();

  /// Back to the built-in null backend (emptied) and the listener's defaults (tests).
  static void Reset();
};

}  // namespace roll

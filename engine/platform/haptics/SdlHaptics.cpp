/*
 * Plays haptic requests as SDL rumbles of a set strength and length. The constructor searches for
 * a usable device once, and the pointer it leaves behind decides both preset support and whether a
 * rumble is sent. Presets and the plain vibration meet in one rumble call, which does nothing
 * without a device.
 */
#include "engine/platform/haptics/SdlHaptics.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace roll {
namespace {

struct Pattern {
  float strength;  // 0 to 1
  unsigned milliseconds;
};

Pattern PatternOf(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::Selection: return {0.3f, 15};
    case HapticPreset::SoftImpact: return {0.45f, 25};
    case HapticPreset::MediumImpact: return {0.7f, 35};
    case HapticPreset::HeavyImpact: return {1.0f, 50};
  }
  return {0.0f, 0};
}

constexpr Pattern kPlainVibration{1.0f, 400};

}  // namespace

struct SdlHaptics::Device {
  SDL_Haptic* haptic = nullptr;
};

SdlHaptics::SdlHaptics() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    log::Warn("haptics", "SDL haptics unavailable: {}", SDL_GetError());
    return;
  }
  subsystemStarted_ = true;
  const int count = SDL_NumHaptics();
  for (int i = 0; i < count; ++i) {
    SDL_Haptic* h = SDL_HapticOpen(i);
    if (!h) continue;
    // Opening is not enough: simple rumble must be supported and initialised before SDL can play
    // it. A device that fails either test is closed and the next one is tried.
    if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
      device_ = std::make_unique<Device>();
      device_->haptic = h;
      const char* name = SDL_HapticName(i);
      deviceName_ = name ? name : "haptic device";
      log::Info("haptics", "rumble on '{}'", deviceName_);
      return;
    }
    SDL_HapticClose(h);
  }
  log::Info("haptics", "no haptic device with rumble; haptics off");
}

SdlHaptics::~SdlHaptics() {
  // The device is closed before its subsystem is shut down; the flag pairs the quit with a
  // successful init.
  if (device_) SDL_HapticClose(device_->haptic);
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

bool SdlHaptics::SupportsPresets() const { return device_ != nullptr; }

void SdlHaptics::Play(HapticPreset preset) {
  Pattern p = PatternOf(preset);
  Rumble(p.strength, p.milliseconds);
}

void SdlHaptics::Vibrate() { Rumble(kPlainVibration.strength, kPlainVibration.milliseconds); }

void SdlHaptics::Rumble(float strength, unsigned milliseconds) {
  if (!device_) return;
  if (SDL_HapticRumblePlay(device_->haptic, strength, milliseconds) != 0)
    log::Debug("haptics", "rumble failed: {}", SDL_GetError());
}

}  // namespace roll

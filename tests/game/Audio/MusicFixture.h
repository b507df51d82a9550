#pragma once

#include "game/Audio/AmbianceMusicController.h"
#include "game/Core/GameState.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/storage/Prefs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

/// A clean world and store, sound recorded, a loop stepped at 1/60 s, and two music clips.
class MusicTest : public ::testing::Test {
protected:
  MusicTest() {
    Clean();
    roll::AudioSystem::SetBackend(&backend);
    backend.Clear();
    loop.RunFrame();  // a frame has gone by, so the unscaled frame time is 1/60 s
  }
  ~MusicTest() override { Clean(); }

  static void Clean() {
    ResetGameState();
    roll::Prefs::Use(nullptr);
    roll::Prefs::DeleteAll();
  }

  /// The music player with the clips "menu" and "race" on a source of the given volume.
  AmbianceMusicSystem::AmbianceMusicController* MakeMusic(float volume = 0.8f, std::string first = "menu") {
    auto* go = roll::GameObject::Create("Music");
    go->SetActive(false);
    auto* source = go->AddComponent<roll::AudioSource>();
    source->SetVolume(volume);
    source->SetPlayOnAwake(false);
    auto* music = go->AddComponent<AmbianceMusicSystem::AmbianceMusicController>();
    music->firstClipName = std::move(first);
    music->ambianceMusics = {{"menu", menu.get()}, {"race", race.get()}};
    go->SetActive(true);
    return music;
  }

  float Volume(AmbianceMusicSystem::AmbianceMusicController* m) const { return m->Source()->volume(); }

  std::unique_ptr<roll::AudioClip> menu = roll::AudioClip::Create("menu", 40);
  std::unique_ptr<roll::AudioClip> race = roll::AudioClip::Create("race", 50);
  roll::RecordingAudioBackend backend;
  roll::FixedStepClock clock;
  roll::PlayerLoop loop{clock};
};

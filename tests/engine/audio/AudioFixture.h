#pragma once

#include "engine/EngineState.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

/// A clean world, audio recorded by a `RecordingAudioBackend`, and a loop stepped at 1/60 s.
class AudioTest : public ::testing::Test {
protected:
  AudioTest() {
    Clean();
    roll::AudioSystem::SetBackend(&backend);
    backend.Clear();
  }
  ~AudioTest() override { Clean(); }

  static void Clean() { roll::ResetEngineState(); }

  /// An audio source on a new object, its fields set before the object wakes up.
  roll::AudioSource* AddSource(roll::AudioClip* clip, bool playOnAwake = true, bool loop = false) {
    auto* go = roll::GameObject::Create("Speaker");
    go->SetActive(false);
    auto* s = go->AddComponent<roll::AudioSource>();
    s->SetClip(clip);
    s->SetPlayOnAwake(playOnAwake);
    s->SetLoop(loop);
    go->SetActive(true);
    return s;
  }

  std::unique_ptr<roll::AudioClip> Clip(float seconds, std::string name = "clip") {
    return roll::AudioClip::Create(std::move(name), seconds);
  }

  roll::RecordingAudioBackend backend;
  roll::FixedStepClock clock;
  roll::PlayerLoop loop{clock};
};

#include "MusicFixture.h"

#include "game/Audio/AmbianceMusicSettings.h"
#include "game/Audio/GhostSettings.h"
#include "game/Audio/HapticManager.h"
#include "game/Audio/PlayerBounceAudioController.h"
#include "game/Audio/PlayerSettingsInitialize.h"
#include "game/Audio/SoundSettings.h"
#include "game/Audio/VibrationSettings.h"
#include "game/Obstacles/Bouncer.h"
#include "game/Race/BestRun.h"

#include "engine/content/TypeRegistry.h"
#include "engine/platform/haptics/RecordingHaptics.h"

#include <optional>

using namespace roll;
using Op = AudioCall::Op;

namespace {

/// The listener changes and one-shots, in the order the backend got them.
std::vector<AudioCall> Heard(const RecordingAudioBackend& b) {
  std::vector<AudioCall> out;
  for (const AudioCall& c : b.calls())
    if (c.op == Op::SetMasterVolume || c.op == Op::PlayOneShot) out.push_back(c);
  return out;
}

/// The boot scene's persistent services, then a settings panel with the three toggles.
class SettingsTest : public MusicTest {
protected:
  // The base constructor has already cleaned the world and installed the audio backend; only the
  // haptics device is added here.
  SettingsTest() { Haptics::Use(&device); }
  ~SettingsTest() override { Haptics::Use(nullptr); }

  void MakeServices() {
    music = MakeMusic(0.8f);
    haptics = GameObject::Create("Haptics")->AddComponent<HapticManager>();
  }

  // The toggle types name their icon fields differently, so the caller passes pointers to those
  // members and one helper can fill them all. The object is inactive while this happens, so the
  // toggle first wakes with its icons, source and click sound in place.
  template <class Toggle>
  Toggle* MakeToggle(Ref<GameObject> Toggle::*on, Ref<GameObject> Toggle::*off) {
    auto* go = GameObject::Create("Toggle");
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->SetPlayOnAwake(false);
    auto* t = go->AddComponent<Toggle>();
    // Each call replaces the fixture's pair of icons, so after several toggles onIcon and offIcon
    // belong to the last one made.
    onIcon = GameObject::Create("On");
    offIcon = GameObject::Create("Off");
    t->*on = onIcon.get();
    t->*off = offIcon.get();
    t->audioSource = source;
    t->clickSound = click.get();
    go->SetActive(true);
    return t;
  }

  SoundSettings* Sound() { return MakeToggle(&SoundSettings::soundOn, &SoundSettings::soundOff); }
  AmbianceMusicSettings* Music() {
    return MakeToggle(&AmbianceMusicSettings::ambianceMusicOn, &AmbianceMusicSettings::ambianceMusicOff);
  }
  VibrationSettings* Vibration() {
    return MakeToggle(&VibrationSettings::_vibrationOn, &VibrationSettings::_vibrationOff);
  }

  std::unique_ptr<AudioClip> click = AudioClip::Create("click", 0.1f);
  RecordingHaptics device;
  AmbianceMusicSystem::AmbianceMusicController* music = nullptr;
  HapticManager* haptics = nullptr;
  Ref<GameObject> onIcon, offIcon;
};

}  // namespace

// What the initialiser applies and which icon each toggle shows, for every stored value. Each
// case starts the services in the state opposite to the one it expects, or (a foreign value,
// which changes nothing) in either state, so that a case passes only by what the initialiser did.
TEST_F(SettingsTest, StartUpAppliesTheStoredValues) {
  struct Case {
    std::optional<int> stored;
    bool startOff;  // listener at 0, music muted, vibration off before the initialiser
    float listener;
    bool muted;
    bool vibration;
    bool onIconShown;  // the icons are left as they are for a foreign value
  };
  const Case cases[] = {
      {std::nullopt, true, 1, false, true, true}, {0, true, 1, false, true, true},
      {1, false, 0, true, false, false},          {7, true, 0, true, false, true},
      {7, false, 1, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.stored ? std::to_string(*c.stored) : std::string("absent")) +
                 (c.startOff ? ", from off" : ", from on"));
    Clean();
    AudioSystem::SetBackend(&backend);
    for (const char* key : {"SoundSettings", "AmbianceMusicSettings", "VibrationSettings"})
      if (c.stored) Prefs::SetInt(key, *c.stored);
    MakeServices();
    if (c.startOff) {
      AudioListener::SetVolume(0);
      music->MuteSwitch(true);
      haptics->isVibrationOn = false;
    }
    GameObject::Create("Settings")->AddComponent<PlayerSettingsInitialize>();
    EXPECT_FLOAT_EQ(AudioListener::volume(), c.listener);
    EXPECT_FLOAT_EQ(backend.masterVolume(), c.listener) << "the sound card gets it too";
    EXPECT_EQ(music->Source()->mute(), c.muted);
    EXPECT_EQ(haptics->isVibrationOn, c.vibration);

    Sound();
    if (c.stored == 7) {
      EXPECT_TRUE(onIcon->activeSelf() && offIcon->activeSelf()) << "a foreign value shows nothing new";
    } else {
      EXPECT_EQ(onIcon->activeSelf(), c.onIconShown);
      EXPECT_EQ(offIcon->activeSelf(), !c.onIconShown);
    }
    if (!c.stored) {
      EXPECT_FALSE(Prefs::HasKey("SoundSettings")) << "nothing is written before a press";
    }
  }
}

TEST_F(SettingsTest, SoundToggleSwitchesTheListenerAndTheClickFollowsTheNewVolume) {
  MakeServices();
  SoundSettings* t = Sound();
  backend.Clear();
  ASSERT_TRUE(TypeRegistry::Invoke(t, "OnClickSoundSettings"));
  // The default of -1 tells a missing key from a stored 0 or 1.
  EXPECT_EQ(Prefs::GetInt("SoundSettings", -1), 1);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
  EXPECT_FALSE(onIcon->activeSelf());
  EXPECT_TRUE(offIcon->activeSelf());
  // The click goes out after the listener went silent, so it is not heard.
  auto heard = Heard(backend);
  // Exactly two entries, and their order matters: the volume change has to reach the backend
  // before the click.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].op, Op::SetMasterVolume);
  EXPECT_FLOAT_EQ(heard[0].value, 0);
  EXPECT_EQ(heard[1].op, Op::PlayOneShot);
  EXPECT_EQ(heard[1].clip, click.get());

  backend.Clear();
  t->OnClickSoundSettings();
  EXPECT_EQ(Prefs::GetInt("SoundSettings", -1), 0);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
  EXPECT_TRUE(onIcon->activeSelf());
  EXPECT_FALSE(offIcon->activeSelf());
  heard = Heard(backend);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_FLOAT_EQ(heard[0].value, 1);
  EXPECT_EQ(heard[1].op, Op::PlayOneShot) << "heard now";
}

TEST_F(SettingsTest, AForeignStoredValueTogglesNothingButStillClicks) {
  MakeServices();
  Prefs::SetInt("SoundSettings", 5);
  Prefs::SetInt("AmbianceMusicSettings", 5);
  Prefs::SetInt("VibrationSettings", 5);
  // Made after the values are stored, so each toggle wakes up with a value it does not know.
  SoundSettings* s = Sound();
  AmbianceMusicSettings* m = Music();
  VibrationSettings* v = Vibration();
  backend.Clear();
  s->OnClickSoundSettings();
  m->OnClickAmbianceMusicSettings();
  v->OnPressVibrationSettingsButton();
  for (const char* key : {"SoundSettings", "AmbianceMusicSettings", "VibrationSettings"})
    EXPECT_EQ(Prefs::GetInt(key), 5) << key;
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
  EXPECT_FALSE(music->Source()->mute());
  EXPECT_TRUE(haptics->isVibrationOn);
  // One click from each of the three toggles, although none of them changed its setting.
  EXPECT_EQ(backend.Calls(Op::PlayOneShot).size(), 3u);
}

TEST_F(SettingsTest, MusicToggleMutesWithoutStoppingAndTheInitialiserMutesAgainAfterARestart) {
  MakeServices();
  AmbianceMusicSettings* t = Music();
  loop.RunFrames(30);
  t->OnClickAmbianceMusicSettings();
  EXPECT_TRUE(music->Source()->mute());
  EXPECT_TRUE(music->Source()->isPlaying());
  EXPECT_EQ(Prefs::GetInt("AmbianceMusicSettings", -1), 1);
  EXPECT_TRUE(offIcon->activeSelf());

  // A new run with the same store.
  World::Get().Reset();
  // Resetting the world destroyed the services but left Prefs alone, so the stored 1 is still
  // there for the new ones.
  MakeServices();
  // The music controller does not read the setting itself; it stays unmuted until the initialiser
  // runs.
  EXPECT_FALSE(music->Source()->mute());
  GameObject::Create("Settings")->AddComponent<PlayerSettingsInitialize>();
  EXPECT_TRUE(music->Source()->mute());

  // The new toggle finds the stored 1, so its first press goes back to on.
  Music()->OnClickAmbianceMusicSettings();
  EXPECT_FALSE(music->Source()->mute());
  EXPECT_EQ(Prefs::GetInt("AmbianceMusicSettings", -1), 0);
}

TEST_F(SettingsTest, VibrationOnPlaysTheSelectionPresetAndOffPlaysNothing) {
  MakeServices();
  VibrationSettings* t = Vibration();
  device.Clear();
  t->OnPressVibrationSettingsButton();
  EXPECT_FALSE(haptics->isVibrationOn);
  EXPECT_TRUE(device.played().empty());
  EXPECT_EQ(Prefs::GetInt("VibrationSettings", -1), 1);
  t->OnPressVibrationSettingsButton();
  EXPECT_TRUE(haptics->isVibrationOn);
  // The device was cleared only before the first press, so this list covers both presses. The
  // second press has to turn vibration on before it plays, or the manager would have kept the
  // preset back.
  EXPECT_EQ(device.played(), std::vector<std::string>{"Selection"});
  EXPECT_EQ(Prefs::GetInt("VibrationSettings", -1), 0);
}

TEST_F(SettingsTest, AToggleWithoutClickStillWorks) {
  MakeServices();
  SoundSettings* t = Sound();
  // Taken away after the toggle woke up, so the press itself has to cope with having no clip.
  t->clickSound = nullptr;
  backend.Clear();
  t->OnClickSoundSettings();
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
  EXPECT_TRUE(backend.Calls(Op::PlayOneShot).empty());
}

TEST_F(SettingsTest, EachPlayerBounceRestartsTheBounceSoundWhileEnabled) {
  auto bounce = AudioClip::Create("bounce", 0.5f);
  auto* go = GameObject::Create("Player");
  go->SetActive(false);
  auto* source = go->AddComponent<AudioSource>();
  source->SetClip(bounce.get());
  source->SetPlayOnAwake(false);
  auto* player = go->AddComponent<PlayerBounceAudioController>();
  go->SetActive(true);
  backend.Clear();

  Bouncer::OnPlayerBounceAudio.Raise();
  // Five frames are about 0.083 s, well inside the 0.5 s clip, so the second bounce arrives while
  // the first is still sounding.
  loop.RunFrames(5);
  Bouncer::OnPlayerBounceAudio.Raise();
  auto plays = backend.Calls(Op::Play);
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].clip, bounce.get());
  EXPECT_EQ(plays[1].frame - plays[0].frame, 5);
  // No frame has run since the second event, so a restarted sound stands exactly at zero; one left
  // playing would be at about 0.083 s.
  EXPECT_NEAR(backend.playhead(source->sourceId()), 0, 1e-9) << "restarted, not layered";

  player->SetEnabled(false);
  Bouncer::OnPlayerBounceAudio.Raise();
  // The count stays at two because a disabled component no longer responds to the event.
  EXPECT_EQ(backend.Calls(Op::Play).size(), 2u);
}

TEST_F(SettingsTest, GhostToggleStoresItsChoiceAndShowsItsIcon) {
  struct Case {
    std::optional<int> stored;
    int afterPress;
    bool onIconAfter;
  };
  // Absent or 0 is on, 1 is off; a foreign value is left as it is.
  const Case cases[] = {{std::nullopt, 1, false}, {0, 1, false}, {1, 0, true}, {4, 4, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : std::string("absent"));
    Prefs::DeleteKey(BestRun::kGhostSettingsKey);
    if (c.stored) Prefs::SetInt(BestRun::kGhostSettingsKey, *c.stored);
    GhostSettings* t = MakeToggle(&GhostSettings::_ghostOn, &GhostSettings::_ghostOff);
    EXPECT_EQ(onIcon->activeSelf(), c.stored != 1);
    t->OnPressGhostSettingsButton();
    EXPECT_EQ(Prefs::GetInt(BestRun::kGhostSettingsKey, -1), c.afterPress);
    EXPECT_EQ(onIcon->activeSelf(), c.onIconAfter);
    EXPECT_EQ(BestRun::GhostsOn(), c.afterPress != 1);
  }
}

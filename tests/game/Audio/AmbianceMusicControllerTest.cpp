#include "MusicFixture.h"

#include "game/Audio/AmbianceMusicChanger.h"

#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/TypeRegistry.h"

using namespace roll;
using AmbianceMusicSystem::AmbianceMusicChanger;
using AmbianceMusicSystem::AmbianceMusicController;
using Op = AudioCall::Op;

TEST_F(MusicTest, StartsTheFirstClipLoopingAtTheEditorVolume) {
  AmbianceMusicController* m = MakeMusic(0.8f);
  EXPECT_EQ(AmbianceMusicController::instance(), m);
  // No frame has run since MakeMusic, so activation alone registers the instance, moves the object
  // to the persistent scene and starts the clip.
  EXPECT_EQ(m->gameObject()->scene(), World::Get().persistentScene());
  auto plays = backend.Calls(Op::Play);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, menu.get());
  EXPECT_TRUE(plays[0].flag) << "the music loops";
  EXPECT_FLOAT_EQ(m->DefaultVolume(), 0.8f);
  EXPECT_FLOAT_EQ(Volume(m), 0.8f);
  // MakeMusic switched playOnAwake off, so a true value here was set by the controller.
  EXPECT_TRUE(m->Source()->playOnAwake());
}

TEST_F(MusicTest, AnUnknownOrEmptyFirstClipLeavesTheGameSilent) {
  for (const char* first : {"", "jazz"}) {
    Clean();
    // Clean() resets AudioSystem, so the recording backend has to be installed again before the
    // next controller is made.
    AudioSystem::SetBackend(&backend);
    backend.Clear();
    MakeMusic(0.8f, first);
    EXPECT_TRUE(backend.Calls(Op::Play).empty()) << first;
  }
}

// Volume ramps in unscaled time, as a table: where the volume starts, what is asked, and the
// time scale while it runs.
TEST_F(MusicTest, RampsReachTheirTargetAfterTheirUnscaledDuration) {
  struct Case {
    const char* name;
    float timeScale;
    bool decrease;
    float seconds;
    float startVolume;
    float target;
  };
  const Case cases[] = {
      {"fade-out 0.8 to 0 in 2 s", 1, true, 2, 0.8f, 0},
      {"fade-out while paused", 0, true, 2, 0.8f, 0},
      {"fade-in back to 0.8 in 2 s", 1, false, 2, 0, 0.8f},
      {"fade-in at half speed", 0.5f, false, 2, 0, 0.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clean();
    AudioSystem::SetBackend(&backend);
    // Clean() also reset Time; one frame has to pass so that the first ramp step, taken inside the
    // call, has a frame time of 1/60 s to work with.
    loop.RunFrame();
    AmbianceMusicController* m = MakeMusic(0.8f);
    // Written to the source directly and not through SetVolume, so the controller still remembers
    // 0.8 as the level a fade-in returns to.
    m->Source()->SetVolume(c.startVolume);
    Time::SetTimeScale(c.timeScale);
    if (c.decrease)
      m->DecreaseVolumeSlowly(c.seconds);
    else
      m->IncreaseVolumeSlowly(c.seconds);
    // The first step changes the volume at once, by one frame's worth.
    const float step = (c.target - c.startVolume) / 120.0f;
    // Two seconds are 120 steps: fading from 0.8 to 0 moves by 0.8 / 120 = 0.0067 a step, so the
    // call itself leaves about 0.7933. The time scale has no part in this, not even at 0.
    EXPECT_NEAR(Volume(m), c.startVolume + step, 1e-4f);
    EXPECT_TRUE(m->RoutineWorking());
    loop.RunFrames(59);
    EXPECT_NEAR(Volume(m), (c.startVolume + c.target) / 2, 1e-3f) << "half way after 1 s";
    // The call and 59 frames made 60 steps; 61 more pass the 120 needed by one, which shows that
    // the ramp stops at its target and does not overshoot.
    loop.RunFrames(61);
    EXPECT_FLOAT_EQ(Volume(m), c.target);
    loop.RunFrames(2);
    EXPECT_FALSE(m->RoutineWorking());
    EXPECT_FLOAT_EQ(Volume(m), c.target);
  }
}

TEST_F(MusicTest, ZeroDurationSetsTheTargetAtOnceAndEndsNextFrame) {
  AmbianceMusicController* m = MakeMusic(0.8f);
  m->DecreaseVolumeSlowly(0);
  EXPECT_FLOAT_EQ(Volume(m), 0);
  EXPECT_TRUE(m->RoutineWorking());
  loop.RunFrame();
  EXPECT_FALSE(m->RoutineWorking());

  // On a frame of zero length too (no NaN from 0 / 0).
  clock.SetStep(0);
  // The zero step becomes the current frame time only once a frame has run with it.
  loop.RunFrame();
  m->IncreaseVolumeSlowly(0);
  EXPECT_FLOAT_EQ(Volume(m), 0.8f);
}

TEST_F(MusicTest, SetVolumeIsWhereLaterFadeInsReturn) {
  AmbianceMusicController* m = MakeMusic(0.8f);
  m->DecreaseVolumeSlowly(1);
  // One second is 60 steps; the few extra frames let the routine finish before the volume is set
  // by hand.
  loop.RunFrames(65);
  ASSERT_FLOAT_EQ(Volume(m), 0);
  m->SetVolume(0.5f);
  EXPECT_FLOAT_EQ(Volume(m), 0.5f);
  m->DecreaseVolumeSlowly(0.5f);
  loop.RunFrames(35);
  m->IncreaseVolumeSlowly(1);
  loop.RunFrames(65);
  // Had SetVolume changed only the source, this fade-in would have climbed back to 0.8.
  EXPECT_FLOAT_EQ(Volume(m), 0.5f);
}

TEST_F(MusicTest, AFadeInDuringAFadeOutRampsUpFromTheVolumeReached) {
  AmbianceMusicController* m = MakeMusic(0.8f);
  m->DecreaseVolumeSlowly(2);
  loop.RunFrames(59);  // 1 s: half way down
  const float reached = Volume(m);
  ASSERT_NEAR(reached, 0.4f, 1e-3f);
  m->IncreaseVolumeSlowly(1);
  EXPECT_GT(Volume(m), reached) << "the fade-out no longer pulls it down";
  loop.RunFrames(30);
  // The duration covers the distance that is left: 0.4 to 0.8 in 60 steps is 0.0067 a step, and 31
  // steps from 0.4 give about 0.607.
  EXPECT_NEAR(Volume(m), 0.6f, 1e-2f);
  loop.RunFrames(35);
  EXPECT_FLOAT_EQ(Volume(m), 0.8f);
  EXPECT_FALSE(m->RoutineWorking());
}

TEST_F(MusicTest, SmoothChangeFadesOutSwapsAndFadesBackIn) {
  AmbianceMusicController* m = MakeMusic(0.8f);
  backend.Clear();
  const auto start = Time::frameCount();
  m->ChangeClipSmootly("race", 1);
  loop.RunFrames(30);
  // Half of a 60-step fade-out leaves 0.4; one step is 0.8 / 60 = 0.013, so the tolerance allows
  // for one step more or less.
  EXPECT_NEAR(Volume(m), 0.4f, 0.02f);
  EXPECT_TRUE(backend.Calls(Op::Play).empty()) << "the old clip plays through the fade-out";
  loop.RunFrames(35);
  auto plays = backend.Calls(Op::Play);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, race.get());
  EXPECT_EQ(m->Source()->clip(), race.get());
  EXPECT_NEAR(static_cast<double>(plays[0].frame - start), 61, 1) << "the swap comes when the fade-out ends";
  // About four frames have passed since the swap near frame 61, so the fade-in has reached only
  // some 0.05 to 0.07.
  EXPECT_LT(Volume(m), 0.1f) << "and the new clip starts from silence";
  loop.RunFrames(65);
  EXPECT_FLOAT_EQ(Volume(m), 0.8f);
  EXPECT_FALSE(m->RoutineWorking());
}

TEST_F(MusicTest, SmoothChangeToAnUnknownNameChangesNothing) {
  AmbianceMusicController* m = MakeMusic(0.8f);
  backend.Clear();
  m->ChangeClipSmootly("jazz", 1);
  m->ChangeClip("jazz");
  EXPECT_FALSE(m->RoutineWorking());
  loop.RunFrames(120);
  EXPECT_TRUE(backend.Calls(Op::Play).empty());
  EXPECT_EQ(m->Source()->clip(), menu.get());
  EXPECT_FLOAT_EQ(Volume(m), 0.8f);
}

// A change asked for while another is under way: the latest one wins, whether it comes during
// the fade-out (before the swap) or the fade-in, and whether a scene's changer or a direct call
// asks for it. Back to the clip still heard, that clip is not restarted.
TEST_F(MusicTest, AChangeDuringAnotherEndsOnTheLaterClipAtFullVolume) {
  struct Case {
    const char* what;
    int framesBefore;  // frames between the two changes: 20 is in the fade-out, 80 in the fade-in
    bool throughChanger;
    std::vector<const AudioClip*> plays;
  };
  const Case cases[] = {
      {"back to menu during the fade-out", 20, false, {}},
      {"back to menu during the fade-out, by a scene", 20, true, {}},
      {"back to menu during the fade-in", 80, false, {race.get(), menu.get()}},
      {"back to menu during the fade-in, by a scene", 80, true, {race.get(), menu.get()}},
  };
  for (const Case& c : cases) {
    Clean();
    AudioSystem::SetBackend(&backend);
    loop.RunFrame();
    AmbianceMusicController* m = MakeMusic(0.8f);
    backend.Clear();
    auto change = [&](const char* clip) {
      if (!c.throughChanger) return m->ChangeClipSmootly(clip, 1);
      auto* go = GameObject::Create("SceneMusic");
      go->SetActive(false);
      auto* changer = go->AddComponent<AmbianceMusicChanger>();
      changer->clipName = clip;
      changer->changeTime = 1;
      go->SetActive(true);
    };
    change("race");
    loop.RunFrames(c.framesBefore);
    const float reached = Volume(m);
    ASSERT_LT(reached, 0.8f) << c.what << ": the first change is still fading";
    change("menu");
    EXPECT_EQ(m->ClipAfterChanges(), menu.get()) << c.what;
    loop.RunFrames(200);
    std::vector<const AudioClip*> plays;
    for (const AudioCall& p : backend.Calls(Op::Play)) plays.push_back(p.clip);
    EXPECT_EQ(plays, c.plays) << c.what;
    EXPECT_EQ(m->Source()->clip(), menu.get()) << c.what;
    EXPECT_FLOAT_EQ(Volume(m), 0.8f) << c.what;
    EXPECT_FALSE(m->RoutineWorking()) << c.what;
  }
}

TEST_F(MusicTest, AnImmediateChangeDuringAFadeOutKeepsItsClipAtFullVolume) {
  AmbianceMusicController* m = MakeMusic(0.8f);
  m->ChangeClipSmootly("race", 1);
  loop.RunFrames(20);
  m->ChangeClip("menu");
  loop.RunFrames(200);
  EXPECT_EQ(m->Source()->clip(), menu.get());
  EXPECT_FLOAT_EQ(Volume(m), 0.8f);
}

TEST_F(MusicTest, MuteResumesWhereTheMusicGotButReopeningRestartsIt) {
  AmbianceMusicController* m = MakeMusic(0.8f);
  const AudioSourceId id = m->Source()->sourceId();
  loop.RunFrames(60);
  m->MuteSwitch(true);
  EXPECT_TRUE(backend.mute(id));
  loop.RunFrames(60);
  EXPECT_TRUE(m->Source()->isPlaying()) << "muted music runs on";
  m->MuteSwitch(false);
  EXPECT_FALSE(backend.mute(id));
  // 120 frames at 1/60 s make 2 s, of which the second half ran muted.
  EXPECT_NEAR(backend.playhead(id), 2.0, 0.05);

  m->SetAudioSource(false);
  EXPECT_FALSE(m->Source()->isPlaying());
  m->SetAudioSource(false);  // already closed: nothing happens
  backend.Clear();
  m->SetAudioSource(true);
  ASSERT_EQ(backend.Calls(Op::Play).size(), 1u);
  EXPECT_EQ(backend.Calls(Op::Play)[0].clip, menu.get());
  EXPECT_NEAR(backend.playhead(id), 0.0, 1e-9) << "from the beginning";
}

TEST_F(MusicTest, ScenesPickTheirMusicThroughAChanger) {
  AmbianceMusicController* m = MakeMusic(0.8f);
  backend.Clear();
  auto changer = [](const char* clip) {
    auto* go = GameObject::Create("SceneMusic");
    // The object stays inactive until its fields are filled, because the changer acts as soon as
    // it is activated.
    go->SetActive(false);
    auto* c = go->AddComponent<AmbianceMusicChanger>();
    c->clipName = clip;
    c->changeTime = 0.5f;
    go->SetActive(true);
  };
  changer("menu");  // already playing: no fade
  EXPECT_FALSE(m->RoutineWorking());
  changer("race");
  EXPECT_TRUE(m->RoutineWorking());
  loop.RunFrames(80);
  // A single Play shows that the changer asking for "menu" did not restart it. The 80 frames cover
  // two half-second fades of 30 steps each.
  ASSERT_EQ(backend.Calls(Op::Play).size(), 1u);
  EXPECT_EQ(m->Source()->clip(), race.get());
  EXPECT_FLOAT_EQ(Volume(m), 0.8f);
}

TEST_F(MusicTest, ScenesReachTheOperationsByName) {
  AmbianceMusicController* m = MakeMusic(0.8f);
  ASSERT_TRUE(TypeRegistry::Invoke(m, "MuteSwitch", Argument::Bool(true)));
  EXPECT_TRUE(m->Source()->mute());
  ASSERT_TRUE(TypeRegistry::Invoke(m, "ChangeClip", Argument::String("race")));
  EXPECT_EQ(m->Source()->clip(), race.get());
}

TEST_F(MusicTest, TheLoaderRefusesAClipNameTwiceOrAClipMissing) {
  // The clip paths in the scene text are resolved against the real content directory.
  ContentLoader::Init(ROLL_CONTENT_DIR);
  auto scene = [](const std::string& musics) {
    return R"({ "objects": [ { "name": "Music", "components": [ { "type": "AudioSource" },
      { "type": "AmbianceMusicController", "firstClipName": "menu", "ambianceMusics": [)" +
           musics + "] } ] } ] }";
  };
  const std::string menu = R"({"name": "menu", "audioClip": "assets/audio/menu_music.json"})";
  const std::string race = R"({"name": "race", "audioClip": "assets/audio/race_music.json"})";
  struct Case {
    std::string musics;
    const char* reason;  // empty: loads
  };
  const Case cases[] = {
      {menu + "," + race, ""},
      {menu + "," + menu, "'menu' twice"},
      {R"({"name": "menu"})", "audioClip"},
      {R"({"name": "", "audioClip": "assets/audio/menu_music.json"})", "name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.musics);
    Scene* s = World::Get().CreateScene("test", "test.json", -1);
    try {
      ContentLoader::Get().BuildSceneText(scene(c.musics), "test.json", *s);
      // Reached only when the scene loaded, so a case that names a reason fails here.
      EXPECT_STREQ(c.reason, "");
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
      // Searching for an empty reason succeeds in whatever message was thrown, so the line above
      // cannot catch a valid scene being refused; this one does.
      EXPECT_NE(std::string(c.reason), "") << e.what();
    }
    World::Get().UnloadScene(s);
  }
  ContentLoader::Shutdown();
}

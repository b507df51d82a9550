// The race scene's screens: text helpers, the rank cards, the scroll focus, the popups, the HUD labels, the
// hint pulse and the first-race tutorial.
#include "game/Progress/BotAttributeDatabase.h"
#include "game/Progress/PlayerName.h"
#include "game/Race/FinishedRacer.h"
#include "game/Race/OccluderFade.h"
#include "game/Race/RaceActions.h"
#include "game/Race/RaceManager.h"
#include "game/Race/Tutorial.h"
#include "game/UI/MainCanvasController.h"
#include "game/UI/NumberToLetter.h"
#include "game/UI/PositionUIController.h"
#include "game/UI/RankCardController.h"
#include "game/UI/RankingTableUIController.h"
#include "game/UI/RestartUIController.h"
#include "game/UI/ScrollViewFocusFunctions.h"
#include "game/UI/SettingsUIController.h"
#include "game/UI/TapToContinueAnimation.h"
#include "game/UI/TimeToLetter.h"

#include "game/Core/GameState.h"
#include "game/Core/KeyBindings.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>

using namespace roll;
using Utility::NumberToLetter;
using Utility::TimeToLetter;

TEST(NumberToLetter, OrdinalOfAZeroBasedPlace) {
  const std::pair<int, const char*> cases[] = {{0, "1st"},   {1, "2nd"},   {2, "3rd"},   {3, "4th"},   {10, "11th"},
                                               {11, "12th"}, {20, "21th"}, {21, "22th"}, {22, "23th"}, {100, "101th"}};
  for (auto [position, text] : cases) EXPECT_EQ(NumberToLetter::PositionString(position), text) << position;
}

TEST(TimeToLetter, MinutesSecondsAndSixtieths) {
  const std::pair<float, const char*> cases[] = {{75.5f, "01:15:30"},   {75.25f, "01:15:15"}, {0, "00:00:00"},
                                                 {59.999f, "00:59:59"}, {60, "01:00:00"},     {6000, "100:00:00"},
                                                 {33.52f, "00:33:31"},  {-3, "00:00:00"}};
  for (auto [seconds, text] : cases) EXPECT_EQ(TimeToLetter::MinuteAndSecondAndMiliSecond(seconds), text) << seconds;
}

namespace {

// Shared by the fixture's constructor, its destructor and Reload(). It leaves the preferences
// alone, which lets a test carry stored progress from one race into the next.
void CleanWorld() {
  ResetGameState();
  Screen::SetSize(1080, 1920);
}

// Installs a recorded audio backend and a scripted input source for tests that build their own
// small canvas as well as for those that load the race scene. Both are members handed out as raw
// pointers, so the destructor has to detach them before they die.
class Screens : public ::testing::Test {
protected:
  Screens() {
    CleanWorld();
    Prefs::DeleteAll();
    ContentLoader::Init(ROLL_CONTENT_DIR);
    Physics::LoadCollisionMatrix();
    AudioSystem::SetBackend(&audio);
    Input::SetSource(&script);
    UiSystem::Install();
  }
  ~Screens() override {
    CleanWorld();
    Input::SetSource(nullptr);
    // The steering mode is global and one test switches it to strokes; without this, later tests
    // that count on keys would inherit the change.
    Input::SetSteering(SteeringInput::Keys);
    AudioSystem::SetBackend(nullptr);
    ContentLoader::Shutdown();
    Prefs::DeleteAll();
  }

  // A canvas of the reference size with a vertical scroll view: a viewport 100 high holding a
  // content `contentHeight` high, pinned to the viewport's top.
  ScrollRect* MakeScrollView(float contentHeight) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* view = GameObject::Create("View", canvas->transform());
    auto* viewRect = view->AddComponent<RectTransform>();
    viewRect->SetSizeDelta({200, 100});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    GameObject* content = GameObject::Create("Content", view->transform());
    auto* contentRect = content->AddComponent<RectTransform>();
    // Both anchors sit on the parent's top edge and span its width, and the pivot is on the
    // content's own top edge. The width delta of 0 therefore means as wide as the view, and the
    // height delta is the height itself, growing downwards.
    contentRect->SetAnchorMin({0, 1});
    contentRect->SetAnchorMax({1, 1});
    contentRect->SetPivot({0.5f, 1});
    contentRect->SetSizeDelta({0, contentHeight});
    scroll->SetContent(contentRect);
    // No frame is run here, so the layout is forced before a caller reads positions from the new
    // rectangles.
    UiSystem::LayoutAll();
    return scroll;
  }

  RecordingAudioBackend audio;
  ScriptedInputSource script;
  FixedStepClock clock;
  // Built from the clock, which therefore has to be declared first.
  PlayerLoop loop{clock};
};

}  // namespace

TEST_F(Screens, FocusPositionCentresThePointAndClampsAtTheEnds) {
  ScrollRect* scroll = MakeScrollView(300);
  ASSERT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f) << "the list starts at its top";
  // Points are measured up from the content's bottom. With 300 of content in a viewport of 100
  // there are 200 to scroll, and centring gives (point - 50) / 200: 150 gives 0.5 and 100 gives
  // 0.25. A point of 10 would give -0.2 and 290 would give 1.2, so they clamp to 0 and 1.
  const std::pair<float, float> cases[] = {{50, 0}, {10, 0}, {250, 1}, {290, 1}, {150, 0.5f}, {100, 0.25f}};
  for (auto [point, expected] : cases)
    EXPECT_NEAR(ScrollViewFocusFunctions::CalculateFocusedScrollPosition(*scroll, Vector2(0, point)).y, expected, 1e-4f)
        << point;

  // Content that fits the viewport, or an axis that does not scroll: the position stays.
  ScrollRect* small = MakeScrollView(80);
  const Vector2 before = small->normalizedPosition();
  EXPECT_EQ(ScrollViewFocusFunctions::CalculateFocusedScrollPosition(*small, Vector2(0, 10)), before);
  scroll->vertical = false;
  // With the axis on, a point of 50 would give 0; the answer 1 is the untouched starting position.
  EXPECT_NEAR(ScrollViewFocusFunctions::CalculateFocusedScrollPosition(*scroll, Vector2(0, 50)).y, 1.0f, 1e-4f);
}

TEST_F(Screens, FocusOnAnItemGlidesInHalfASecondOfRealTimeAndCentresIt) {
  ScrollRect* scroll = MakeScrollView(1000);
  GameObject* item = GameObject::Create("Item", scroll->content()->transform());
  auto* rect = item->AddComponent<RectTransform>();
  rect->SetAnchorMin({0.5f, 1});
  rect->SetAnchorMax({0.5f, 1});
  rect->SetSizeDelta({100, 50});
  rect->SetAnchoredPosition({0, -600});  // centred 600 below the content's top: 400 above its bottom
  UiSystem::LayoutAll();
  EXPECT_NEAR(ScrollViewFocusFunctions::CalculateFocusedScrollPosition(*scroll, *rect).y, (400 - 50) / 900.0f, 1e-4f);

  Time::SetTimeScale(0.25f);  // the glide runs on unscaled time
  GameObject* owner = GameObject::Create("Owner");
  auto* ownerComponent = owner->AddComponent<Canvas>();
  const RoutineHandle glide = ownerComponent->StartRoutine(
      ScrollViewFocusFunctions::FocusOnItemRoutine(Ref<ScrollRect>(scroll), Ref<RectTransform>(rect), 2));
  EXPECT_TRUE(glide);
  loop.RunFrames(15);
  const float midway = scroll->verticalNormalizedPosition();
  EXPECT_LT(midway, 1.0f);
  EXPECT_GT(midway, (400 - 50) / 900.0f);
  loop.RunFrames(16);  // 31 frames of 1/60 s: past 0.5 s
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), (400 - 50) / 900.0f, 1e-3f);
  // The item is in the middle of the viewport.
  const auto itemCorners = rect->GetWorldCorners();
  const auto viewCorners = scroll->viewport()->GetWorldCorners();
  EXPECT_NEAR((itemCorners[0].y + itemCorners[1].y) / 2, (viewCorners[0].y + viewCorners[1].y) / 2, 0.5f);
}

TEST_F(Screens, HintPulsesFromOneToItsScaleAndBackWithoutEnd) {
  GameObject* hint = GameObject::Create("Hint");
  // The odd starting scale of 3 shows that the pulse sets its own start of 1 and does not build on
  // the scale it finds.
  hint->transform()->SetLocalScale(Vector3(3, 3, 3));
  auto* pulse = hint->AddComponent<TapToContinueAnimation>();
  pulse->myTransform = Ref<Transform>(hint->transform());
  loop.RunFrame();
  EXPECT_LT(hint->transform()->localScale().x, 1.01f) << "starts from scale 1";
  // The frame numbers count from the start of the test, one second up and one second down. Frame
  // 600 is five full cycles of 120, which shows that the pulse neither stops nor drifts.
  const std::pair<int, float> at[] = {{60, 1.2f}, {120, 1.0f}, {180, 1.2f}, {600, 1.0f}};
  // One frame has already run, so the first step is 59 frames and not 60.
  int frame = 1;
  for (auto [until, scale] : at) {
    loop.RunFrames(until - frame);
    frame = until;
    EXPECT_NEAR(hint->transform()->localScale().x, scale, 0.01f) << "frame " << until;
    EXPECT_NEAR(hint->transform()->localScale().z, scale, 0.01f) << "frame " << until;
  }
}

TEST_F(Screens, PlaceLabelsWaitForTheRaceManagerThenFollowThePlace) {
  GameObject* panel = GameObject::Create("Panel");
  auto* place = GameObject::Create("Place", panel->transform())->AddComponent<Text>();
  auto* total = GameObject::Create("Total", panel->transform())->AddComponent<Text>();
  // The dashes are placeholders: as long as they stand, the controller has written nothing, which
  // is what must happen while no race manager exists.
  place->SetText("-");
  total->SetText("-");
  auto* labels = panel->AddComponent<PositionUIController>();
  labels->playerPositionText = Ref<Text>(place);
  labels->totalRacerText = Ref<Text>(total);
  loop.RunFrames(3);
  EXPECT_EQ(place->text(), "-");
  EXPECT_EQ(total->text(), "-");
  GameObject::Create("Race")->AddComponent<RaceManager>();
  // The manager was added after the labels had already run, so they have to keep looking for it;
  // one frame is enough to pick it up.
  loop.RunFrame();
  EXPECT_EQ(place->text(), std::to_string(RaceManager::instance()->PlayerPosition()));
  EXPECT_EQ(total->text(), std::to_string(RaceManager::instance()->TotalRacer()));
  EXPECT_EQ(labels->raceManager(), RaceManager::instance());
}

namespace {

// The race scene as the game loads it, with the popups and the tutorial found in it.
class RaceScreens : public Screens {
protected:
  void Load() {
    ContentLoader::Get().LoadSceneFile("scenes/race.json");
    settings = Find<SettingsUIController>("Settings Popup");
    restart = Find<RestartUIController>("Restart Popup");
    // The tutorial is a root object of the scene and not part of the HUD, so Find() cannot reach
    // it.
    for (GameObject* go : SceneManager::GetActiveScene()->GetRootGameObjects())
      if (go->name() == "Tutorial") tutorial = go->GetComponent<Tutorial>();
    hud = FindObjectOfType<MainCanvasController>();
    // A failed ASSERT inside a helper leaves only the helper, and the test carries on; some
    // callers therefore check the pointers again before using them.
    ASSERT_TRUE(settings && restart && tutorial && hud);
  }
  // A component of an object under the race's HUD canvas, active or not.
  template <class T>
  static T* Find(const std::string& path) {
    // Walks down from the scene's roots by path, because the popups start inactive. The result is
    // null when the HUD, the path or the component is missing.
    for (GameObject* go : SceneManager::GetActiveScene()->GetRootGameObjects())
      if (go->name() == "Race HUD")
        if (Transform* t = go->transform()->Find(path)) return t->gameObject()->GetComponent<T>();
    return nullptr;
  }
  // Starts a new race with the preferences kept, as after a restart of the app. The script is
  // attached again after the clean-up so that input reaches the new scene, and Load() replaces the
  // pointers to the old scene's objects.
  void Reload() {
    CleanWorld();
    Input::SetSource(&script);
    Load();
  }
  // Frames until the countdown has started the race.
  void RunToRaceStart() {
    // Gives up after 1200 frames, 20 s of game time, so that a countdown that never ends fails the
    // test instead of hanging it. The manager may not exist yet in the first frames, hence the
    // null check.
    ASSERT_TRUE(loop.RunUntil([] { return RaceManager::instance() && RaceManager::instance()->RaceStarted(); }, 1200));
  }
  void Swipe(Vector2 from, Vector2 to) {
    // Only queues the gesture: the press falls on the next frame and the release six frames later,
    // so the caller has to run at least seven frames. Equal end points make it a tap.
    const std::int64_t f = Time::frameCount() + 1;
    script.Press(f, from);
    script.Move(f + 2, (from + to) * 0.5f);
    script.Move(f + 4, to);
    script.Release(f + 6, to);
  }
  bool HintShown() const { return tutorial->tutorialUI->activeInHierarchy(); }

  SettingsUIController* settings = nullptr;
  RestartUIController* restart = nullptr;
  Tutorial* tutorial = nullptr;
  MainCanvasController* hud = nullptr;
};

}  // namespace

TEST_F(RaceScreens, PopupsGrowAndFadeInAndTheirControlsReactOnlyOnceOpen) {
  Load();
  ASSERT_NE(settings, nullptr);
  ASSERT_NE(restart, nullptr);
  loop.RunFrame();
  // Each popup twice: opened again, it starts over from scale 0 and alpha 0.
  for (int round = 0; round < 2; ++round)
    for (AnimatedPopup* popup : {static_cast<AnimatedPopup*>(settings), static_cast<AnimatedPopup*>(restart)}) {
      SCOPED_TRACE(popup->parent->name() + (round ? ", opened again" : ""));
      EXPECT_FALSE(popup->parent->activeSelf()) << "closed until a control opens it";
      const std::size_t sounds = audio.Calls(AudioCall::Op::PlayOneShot).size();
      if (popup == settings)
        settings->AppearAnimation();
      else
        restart->AppearAnimation();
      EXPECT_TRUE(popup->parent->activeSelf());
      EXPECT_EQ(popup->panel->localScale(), Vector3::zero());
      EXPECT_FALSE(popup->panelGroup->interactable);
      if (round == 1) {
        EXPECT_NEAR(popup->background->color().a, 0.0f, 1e-4f) << "the fade starts again from 0";
      }
      ASSERT_EQ(audio.Calls(AudioCall::Op::PlayOneShot).size(), sounds + 1);
      EXPECT_EQ(audio.Calls(AudioCall::Op::PlayOneShot).back().clip, popup->openSound.get());

      float peak = 0;
      for (int f = 0; f < 29; ++f) {
        loop.RunFrame();
        peak = std::max(peak, popup->panel->localScale().x);
        EXPECT_FALSE(popup->panelGroup->interactable) << "frame " << f;
      }
      EXPECT_GT(peak, 1.01f) << "the body overshoots before it settles";
      loop.RunFrames(2);
      EXPECT_EQ(popup->panel->localScale(), Vector3::one());
      EXPECT_NEAR(popup->background->color().a, 0.6f, 1e-4f);
      EXPECT_TRUE(popup->panelGroup->interactable);

      if (popup == settings)
        settings->DisappearAnimation();
      else
        restart->DisappearAnimation();
      EXPECT_FALSE(popup->panelGroup->interactable);
      EXPECT_EQ(audio.Calls(AudioCall::Op::PlayOneShot).back().clip, popup->closeSound.get());
      loop.RunFrames(29);
      EXPECT_TRUE(popup->parent->activeSelf()) << "open until the shrink ends";
      loop.RunFrames(2);
      EXPECT_FALSE(popup->parent->activeSelf());
      EXPECT_EQ(popup->panel->localScale(), Vector3::zero());
      EXPECT_NEAR(popup->background->color().a, 0.0f, 1e-4f);
      EXPECT_TRUE(popup->panelGroup->interactable);
    }
}

TEST_F(RaceScreens, InRacePanelShowsFromTheRaceStartToThePlayersFinish) {
  Load();
  ASSERT_NE(hud, nullptr);
  EXPECT_FALSE(hud->inRacePanel->activeSelf());
  RunToRaceStart();
  EXPECT_TRUE(hud->inRacePanel->activeSelf());
  auto* labels = FindObjectOfType<PositionUIController>();
  ASSERT_NE(labels, nullptr);
  // The labels sit in a panel that has only just appeared, so they get a frame to fill in their
  // text.
  loop.RunFrame();
  EXPECT_EQ(labels->playerPositionText->text(), std::to_string(RaceManager::instance()->PlayerPosition()));
  EXPECT_EQ(labels->totalRacerText->text(), std::to_string(RaceManager::instance()->TotalRacer()));
  RaceActions::OnPlayerFinishRace.Raise();
  // The panel is hidden by the event's handler itself, with no frame in between.
  EXPECT_FALSE(hud->inRacePanel->activeSelf());
}

TEST_F(RaceScreens, TutorialHintShowsAtTheFirstRaceStartUntilTheFirstSwipe) {
  // Chosen before the scene loads, so that the tutorial shows the swipe hint and not the one for
  // keys.
  Input::SetSteering(SteeringInput::Strokes);
  Load();
  loop.RunFrame();
  EXPECT_FALSE(HintShown());
  RunToRaceStart();
  EXPECT_TRUE(HintShown());
  EXPECT_TRUE(tutorial->swipeHint->activeSelf());
  EXPECT_FALSE(tutorial->keysHint->activeSelf());

  // Taps without a drag leave it on screen.
  for (int i = 0; i < 3; ++i) {
    // Each tap is released on the seventh frame, so ten frames finish it before the next one is
    // queued.
    Swipe({500, 900}, {500, 900});
    loop.RunFrames(10);
  }
  EXPECT_TRUE(HintShown());
  // The hint has been shown by now, yet nothing is stored: only steering ends the lesson, not
  // seeing the hint.
  EXPECT_FALSE(Prefs::HasKey(tutorial->isTutorialFinishedKey()));

  Swipe({500, 900}, {800, 920});
  loop.RunFrames(10);
  EXPECT_FALSE(HintShown());
  // Spelled out instead of taken from the tutorial, which pins the stored name; renaming the key
  // would bring the hint back for players who have finished it.
  EXPECT_EQ(Prefs::GetInt("Is Tutorial Finished"), 1);
  EXPECT_FALSE(tutorial->enabled());

  // The next race shows no hint.
  Reload();
  RunToRaceStart();
  loop.RunFrames(30);
  EXPECT_FALSE(HintShown());
  EXPECT_FALSE(tutorial->enabled());
}

TEST_F(RaceScreens, QuittingDuringTheHintBringsItBackNextRace) {
  Load();
  RunToRaceStart();
  EXPECT_TRUE(HintShown());
  EXPECT_TRUE(tutorial->keysHint->activeSelf()) << "a desktop steered by keys is told the keys";
  // A finish without a swipe: the hint goes with the in-race panel, and the lesson stays open.
  RaceActions::OnPlayerFinishRace.Raise();
  EXPECT_FALSE(HintShown());
  Reload();  // the app quits, or the race restarts
  EXPECT_FALSE(Prefs::HasKey("Is Tutorial Finished"));
  RunToRaceStart();
  EXPECT_TRUE(HintShown());
  // With keys steering, the first steering key ends the lesson.
  script.KeyDown(Time::frameCount() + 1, KeyCode::D);
  script.KeyUp(Time::frameCount() + 3, KeyCode::D);
  loop.RunFrames(4);
  EXPECT_FALSE(HintShown());
  EXPECT_EQ(Prefs::GetInt("Is Tutorial Finished"), 1);
}

TEST_F(RaceScreens, TheKeysHintNamesTheChosenKeysAndOnlyThoseEndTheLesson) {
  Prefs::SetString("Key Left", "J");
  Prefs::SetString("Key Forward", "UpArrow");
  KeyBindings::ApplyStored();
  Load();
  RunToRaceStart();
  ASSERT_TRUE(HintShown());
  const Text* hint = tutorial->keysHint->GetComponentInChildren<Text>(true);
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->text(), "Press J, D, UpArrow or S\nto steer");
  script.KeyDown(Time::frameCount() + 1, KeyCode::A);
  script.KeyUp(Time::frameCount() + 3, KeyCode::A);
  loop.RunFrames(4);
  EXPECT_TRUE(HintShown()) << "A steers no more";
  script.KeyDown(Time::frameCount() + 1, KeyCode::J);
  script.KeyUp(Time::frameCount() + 3, KeyCode::J);
  loop.RunFrames(4);
  EXPECT_FALSE(HintShown());
}

TEST_F(RaceScreens, AFinishedTutorialLeavesTheHintAsTheSceneHasIt) {
  // Stored before the scene loads, because the tutorial is expected to have switched itself off by
  // the first frame.
  Prefs::SetInt("Is Tutorial Finished", 1);
  Load();
  loop.RunFrame();
  EXPECT_FALSE(tutorial->enabled());
  EXPECT_FALSE(HintShown());
  // Raised by hand to skip the countdown; a finished tutorial must not answer it.
  RaceActions::OnStartRace.Raise();
  loop.RunFrames(2);
  EXPECT_FALSE(HintShown());
  // Any other stored value counts as not finished.
  Prefs::SetInt("Is Tutorial Finished", 2);
  Reload();
  loop.RunFrame();
  EXPECT_TRUE(tutorial->enabled());
}

TEST_F(Screens, CardsShowPlaceNameTimeAndOneMedalAndSlideIn) {
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  ObjectTemplate* cardTemplate = ContentLoader::Get().LoadTemplate("templates/ui/rank_card.json");
  auto* names = ContentLoader::Get().LoadAsset<BotAttributeDatabase>("assets/bot_attributes.json");
  ASSERT_GE(names->names.size(), 2u);
  PlayerName::myPlayerName = "Ann";
  auto make = [&](bool isPlayer, float time, int position) {
    auto* card = Instantiate(*cardTemplate, canvas->transform())->GetComponent<RankCardController>();
    FinishedRacer record(isPlayer, time);
    record.SetPosition(position);
    card->Initialize(record);
    return card;
  };
  const int next = names->RandomNameIndex() % static_cast<int>(names->names.size());
  RankCardController* bot1 = make(false, 30.5f, 0);
  RankCardController* bot2 = make(false, 31, 1);
  RankCardController* player = make(true, 75.5f, 4);

  EXPECT_EQ(bot1->nameText->text(), names->names[static_cast<std::size_t>(next)]);
  EXPECT_EQ(bot2->nameText->text(), names->names[(static_cast<std::size_t>(next) + 1) % names->names.size()])
      << "consecutive bot cards take consecutive names";
  EXPECT_EQ(player->nameText->text(), "Ann");
  EXPECT_TRUE(player->isPlayerIndicator->activeSelf());
  EXPECT_FALSE(bot1->isPlayerIndicator->activeSelf());
  EXPECT_EQ(player->positionText->text(), "5th");
  EXPECT_EQ(player->time->text(), "01:15:30");
  EXPECT_TRUE(bot1->firstMedal->activeSelf());
  EXPECT_FALSE(bot1->nothingMedal->activeSelf());
  EXPECT_TRUE(bot2->secondMedal->activeSelf());
  EXPECT_TRUE(player->nothingMedal->activeSelf());
  EXPECT_FALSE(player->firstMedal->activeSelf() || player->secondMedal->activeSelf() ||
               player->thirdMedal->activeSelf());

  // The entrance: faded out and 560 units to the left at once, back within a second with an
  // overshoot past the resting place.
  EXPECT_NEAR(player->canvasGroup->alpha(), 0.0f, 1e-4f);
  EXPECT_NEAR(player->visual->localPosition().x, -560.0f, 1e-3f);
  float furthest = -560;
  for (int f = 0; f < 62; ++f) {
    loop.RunFrame();
    furthest = std::max(furthest, player->visual->localPosition().x);
  }
  EXPECT_GT(furthest, 1.0f);
  EXPECT_NEAR(player->visual->localPosition().x, 0.0f, 1e-3f);
  EXPECT_NEAR(player->canvasGroup->alpha(), 1.0f, 1e-4f);
  PlayerName::myPlayerName.clear();
}

TEST_F(RaceScreens, TheCountdownStandsInTheMiddleOfTheViewAndNeverFades) {
  for (Vector2 window : {Vector2(1080, 1920), Vector2(1280, 720)}) {
    SCOPED_TRACE(window.x);
    Reload();
    Screen::SetSize(static_cast<int>(window.x), static_cast<int>(window.y));
    loop.RunFrame();
    Camera* camera = nullptr;
    for (GameObject* go : SceneManager::GetActiveScene()->GetRootGameObjects())
      if (go->name() == "Race Camera") camera = go->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    Transform* countdown = camera->transform()->Find("Countdown");
    ASSERT_NE(countdown, nullptr);
    // Middle across, and a little above the middle, clear of the ball under it.
    const Vector3 at = camera->WorldToViewportPoint(countdown->position());
    EXPECT_NEAR(at.x, 0.5f, 0.01f);
    EXPECT_GT(at.y, 0.5f);
    EXPECT_LT(at.y, 0.6f);
    // The camera fades what stands between it and the ball; the digits stand there on purpose.
    const auto* fade = camera->GetComponent<OccluderFade>();
    ASSERT_NE(fade, nullptr);
    for (const MeshRenderer* digit : countdown->gameObject()->GetComponentsInChildren<MeshRenderer>(true))
      EXPECT_FALSE(fade->occluderLayers.Contains(digit->gameObject()->layer())) << digit->gameObject()->name();
  }
}

// A bot finishing while the table glides to the player's card gets its card at the end of the
// list at once, and the glide still ends with the player's card in view.
TEST_F(RaceScreens, ALateFinishersCardIsAppendedDuringTheGlide) {
  Load();
  RunToRaceStart();
  RaceManager* race = RaceManager::instance();
  auto* table = FindObjectOfType<RankingTableUIController>();
  ASSERT_NE(table, nullptr);
  std::vector<GameMechanic*> bots;
  for (const auto& r : race->Racers())
    if (r.get() != race->Player()) bots.push_back(r.get());
  ASSERT_GE(bots.size(), 7u);
  for (int i = 0; i < 5; ++i) RaceActions::OnRacerFinishRace.Raise(bots[static_cast<std::size_t>(i)]);
  RaceActions::OnRacerFinishRace.Raise(race->Player());
  ASSERT_TRUE(table->rankingTable->activeSelf());
  ASSERT_EQ(table->cards().size(), 6u);

  ScrollRect* scroll = table->scrollRect.get();
  loop.RunFrames(static_cast<int>(table->delay * 60) + 8);  // into the glide
  const float before = scroll->verticalNormalizedPosition();
  loop.RunFrame();
  ASSERT_NE(scroll->verticalNormalizedPosition(), before) << "the table is gliding";

  RaceActions::OnRacerFinishRace.Raise(bots[5]);
  ASSERT_EQ(table->cards().size(), 7u);
  const RankCardController* late = table->cards().back().get();
  EXPECT_EQ(late->positionText->text(), "7th");
  EXPECT_EQ(table->content->GetChild(table->content->childCount() - 1), late->transform()) << "at the end";

  loop.RunFrames(90);
  const auto card = table->cards()[5]->GetComponent<RectTransform>()->GetWorldCorners();
  const auto view = scroll->viewport()->GetWorldCorners();
  const float middle = (card[0].y + card[1].y) / 2;
  EXPECT_GT(middle, view[0].y) << "the player's card ends in view";
  EXPECT_LT(middle, view[1].y);
  EXPECT_EQ(table->cards()[5]->positionText->text(), "6th");
}

#include "game/Race/Tutorial.h"

#include "game/Core/KeyBindings.h"
#include "game/Race/PlayerFinder.h"
#include "game/Race/RaceActions.h"
#include "game/Racers/PlayerMechanic.h"
#include "game/Racers/SwipeControls.h"

#include "engine/content/Reflection.h"
#include "engine/input/Input.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Text.h"

using namespace roll;

Tutorial::Tutorial() : isTutorialFinished("Is Tutorial Finished") {}

void Tutorial::OnEnable() { RaceActions::OnStartRace.Subscribe(this, &Tutorial::TutorialController); }

void Tutorial::OnDisable() { RaceActions::OnStartRace.Unsubscribe(this, &Tutorial::TutorialController); }

void Tutorial::Start() {
  if (GetTutorialSave()) {
    // The scene keeps the hint hidden from the start; it is left as it is.
    SetEnabled(false);
    return;
  }
  tutorialUI->SetActive(false);
  if (PlayerFinder* player = PlayerFinder::instance()) {
    playerSwipeControls = Ref<SwipeControls>(player->GetComponent<SwipeControls>());
    playerMechanic = Ref<PlayerMechanic>(player->GetComponent<PlayerMechanic>());
  }
}

bool Tutorial::GetTutorialSave() const { return Prefs::GetInt(isTutorialFinished, 0) == 1; }

void Tutorial::SetTutorialSave(bool isFinished) const { Prefs::SetInt(isTutorialFinished, isFinished ? 1 : 0); }

void Tutorial::TutorialController() { StartRoutine(TutorialRoutine()); }

// The racer's own `mobile` flag decides; the global input setting counts only when no player
// mechanic was found.
bool Tutorial::SteersByKeys() const {
  if (const PlayerMechanic* mechanic = playerMechanic.get()) return !mechanic->mobile;
  return Input::steering() == SteeringInput::Keys;
}

bool Tutorial::PlayerSteered() const {
  // What steers the racer teaches the lesson: on a desktop steered by keys, swipes do nothing.
  if (SteersByKeys())
    return KeyBindings::Pressed(KeyAction::Left) || KeyBindings::Pressed(KeyAction::Right) ||
           KeyBindings::Pressed(KeyAction::Forward) || KeyBindings::Pressed(KeyAction::Back);
  const SwipeControls* swipe = playerSwipeControls.get();
  return swipe && (swipe->SwipeLeft() || swipe->SwipeRight() || swipe->SwipeUp() || swipe->SwipeDown());
}

Routine Tutorial::TutorialRoutine() {
  const bool keys = SteersByKeys();
  if (GameObject* hint = swipeHint.get()) hint->SetActive(!keys);
  if (GameObject* hint = keysHint.get()) {
    hint->SetActive(keys);
    // The hint names the keys the player chose.
    if (Text* label = hint->GetComponentInChildren<Text>(true); label && !label->key().empty()) {
      using KeyBindings::Key;
      using KeyBindings::KeyLabel;
      label->SetLocalized(LocalText(label->key())
                              .With("left", KeyLabel(Key(KeyAction::Left)))
                              .With("right", KeyLabel(Key(KeyAction::Right)))
                              .With("forward", KeyLabel(Key(KeyAction::Forward)))
                              .With("back", KeyLabel(Key(KeyAction::Back))));
    }
  }
  tutorialUI->SetActive(true);
  co_await Until([this] { return PlayerSteered(); });
  SetTutorialSave(true);
  tutorialUI->SetActive(false);
  SetEnabled(false);
}

// clang-format off
void Tutorial::Reflect(TypeBuilder<Tutorial>& t) {
  t.Field("tutorialUI", &Tutorial::tutorialUI).Required()
      .Field("swipeHint", &Tutorial::swipeHint)
      .Field("keysHint", &Tutorial::keysHint);
}
// clang-format on

ROLL_COMPONENT(Tutorial, roll::Component)

#pragma once

#include "engine/anim/Animator.h"
#include "engine/content/TypeBuilder.h"
#include "engine/core/Routine.h"
#include "game/Core/StaticInstance.h"

/// The scene loader: moves the game between the main menu and the race behind an animated
/// loading screen. One instance for the run, in the boot scene; at its creation it loads the
/// main menu. Every load runs as a routine of the loader itself, so it outlives the scene that
/// asked for it. One load runs at a time: a load asked for while another is under way is merged
/// into it, and the loading screen goes away on the newest scene asked for.
class GameSceneManager : public Utility::PersistentSingleton<GameSceneManager> {
public:
  static constexpr int kBootScene = 1;
  static constexpr int kMainMenuScene = 2;
  static constexpr int kGameplayScene = 3;
  /// The loading screen's animator: the trigger that leaves the entry animation, and the
  /// state it leads to.
  static constexpr const char* kExitTrigger = "OnExit";
  static constexpr const char* kExitState = "Exit";

  /// The loading screen; active only while a load is under way.
  roll::Ref<roll::GameObject> canvas;
  /// Shown from the loader's creation until the first load has finished.
  roll::Ref<roll::GameObject> placeHolder;
  /// Plays the loading screen's entry animation (its default state) and, after "OnExit", the
  /// exit animation (the state "Exit").
  roll::Ref<roll::Animator> loadingScreenAnimator;

  void Awake() override;

  /// Loads scene `index` behind the loading screen, from any scene: the way the game's controls
  /// ask for a scene. In a run begun at a later scene than the boot scene (a developer's
  /// `--scene 3`) there is no loader yet: the boot scene is loaded first, to bring the persistent
  /// systems in, and its loader goes on to `index` instead of the main menu. Returns false, doing
  /// nothing, while the loader has a load under way (a second tap must not load twice).
  static bool Request(int index);

  /// Loads the main menu (build index 2). This and the two below are safe to call at any time,
  /// also a few frames apart (scene events can wire them): the newest scene asked for is the
  /// one shown, and the loader takes requests again afterwards.
  void LoadMainMenu();
  /// Loads the race (build index 3).
  void LoadGameplayScene();
  void LoadSceneByIndex(int index);
  /// The build index of the active scene.
  int GetCurrentSceneIndex() const;

  /// Loading routines begun and not yet ended (0 or 1).
  int loadsUnderWay() const { return loadsUnderWay_; }

  static void Reflect(roll::TypeBuilder<GameSceneManager>& t);

private:
  friend void ResetGameStatics();
  void BeginLoad(int sceneIndex);
  roll::Routine LoadScene(int sceneIndex);

  int loadsUnderWay_ = 0;
  /// The scene the load under way ends on: the newest one asked for.
  int wantedScene_ = kMainMenuScene;
  /// The scene the boot scene's loader loads at its creation: the main menu, or the scene asked
  /// for by `Request` in a run that had no loader yet.
  static inline int sceneAfterBoot_ = kMainMenuScene;
};

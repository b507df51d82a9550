#pragma once

#include "engine/core/Scene.h"

#include <memory>
#include <string>

namespace roll {

/// What builds scenes from the build table: the content loader implements it.
class SceneSource {
public:
  virtual ~SceneSource() = default;
  virtual int sceneCount() const = 0;
  virtual std::string NameOf(int buildIndex) const = 0;
  virtual std::string PathOf(int buildIndex) const = 0;
  /// Creates the scene's root objects in `scene`. Called inside a construction, so nothing
  /// wakes up until the whole scene is built. Throws on bad content.
  virtual void Build(Scene& scene, int buildIndex) = 0;
};

/// The state of an asynchronous scene load.
class AsyncOperation {
public:
  /// True once the new scene is active (its creation hooks have run), or once a later load has
  /// replaced the scenes in its place (see `superseded`): a waiter never waits for ever.
  bool isDone() const { return done_; }
  /// True when a later load, asked for before this one had activated, won: this one's scene
  /// was never shown.
  bool superseded() const { return superseded_; }
  /// 0 to 0.9 while loading, 0.9 while waiting for activation, 1 when done.
  float progress() const { return progress_; }
  /// With false, the loaded scene waits at 0.9 until this is set true again.
  bool allowSceneActivation = true;

private:
  friend class SceneManager;
  bool done_ = false;
  bool superseded_ = false;
  float progress_ = 0;
};

/// Scene loading by build index. Loads replace every loaded scene except the persistent one.
class SceneManager {
public:
  static void SetSource(SceneSource* source);
  static SceneSource* source();
  static int sceneCountInBuildSettings();

  /// Replaces the loaded scenes at the end of the current frame.
  static void LoadScene(int buildIndex);
  /// Builds the scene at the end of this frame and activates it at the end of the next one
  /// (or later, while `allowSceneActivation` is false). Loads are not queued: the newest one
  /// asked for wins, and the operations of the older ones are done, `superseded`, when it has
  /// replaced the scenes.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  /// Replaces the loaded scenes right now: the program's first scene, tools and tests.
  static Scene* LoadSceneNow(int buildIndex);

  static Scene* GetActiveScene();
  static bool loadPending();

  /// Called by the loop at the end of each frame.
  static void ProcessPendingLoad();
  /// Forgets pending loads (tests).
  static void Reset();

private:
  static void Finish(AsyncOperation& op, bool superseded);
  static void FinishSuperseded();
};

}  // namespace roll

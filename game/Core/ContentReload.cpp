#include "game/Core/ContentReload.h"

#include "game/Core/GameSceneManager.h"
#include "game/Core/GameState.h"

#include "engine/content/ContentLoader.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/i18n/Localization.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace roll;

namespace {

// Drawn over every canvas a scene may bring.
constexpr int kOverlaySortingOrder = 32000;

Text* AddLabel(GameObject* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, int size, Color color) {
  GameObject* go = GameObject::Create(name, parent->transform());
  auto* rect = go->AddComponent<RectTransform>();
  rect->SetAnchorMin(anchorMin);
  rect->SetAnchorMax(anchorMax);
  rect->SetSizeDelta({-96, 0});
  auto* text = go->AddComponent<Text>();
  text->fontSize = size;
  text->SetColor(color);
  text->alignment = TextAnchor::UpperLeft;
  return text;
}

void BuildOverlay(const std::string& error) {
  GameObject* root = GameObject::Create("Content Error");
  root->AddComponent<RectTransform>();
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->matchWidthOrHeight = 0.5f;
  root->AddComponent<Canvas>()->sortingOrder = kOverlaySortingOrder;
  GameObject* backdrop = GameObject::Create("Backdrop", root->transform());
  auto* rect = backdrop->AddComponent<RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetSizeDelta({0, 0});
  backdrop->AddComponent<Image>()->SetColor(Color(0.07f, 0.07f, 0.1f, 0.94f));
  AddLabel(root, "Title", {0, 0.86f}, {1, 0.95f}, 64, Color(1, 0.45f, 0.35f, 1))->SetText("Content error");
  AddLabel(root, "Message", {0, 0.2f}, {1, 0.85f}, 40, Color::white())->SetText(error);
  AddLabel(root, "Hint", {0, 0.05f}, {1, 0.18f}, 36, Color(0.75f, 0.8f, 0.9f, 1))
      ->SetText("Fix the file and press F5 to load it again; Escape quits.");
}

}  // namespace

void ContentReload::RunFrame(PlayerLoop& loop) {
  if (!enabled_) {
    loop.RunFrame();
    return;
  }
  try {
    loop.RunFrame();
  } catch (const ContentError& e) {
    ShowError(e);
    return;
  }
  if (Input::GetKeyDown(KeyCode::F5)) {
    Reload();
  } else if (!shownError_.empty() && Input::GetKeyDown(KeyCode::Escape)) {
    // No scene is there to quit on Escape as the game's scenes do.
    Application::Quit();
  }
}

bool ContentReload::Reload() {
  // The scene to start again is the one on screen; while a fault is shown, the one that failed.
  if (shownError_.empty()) {
    if (Scene* active = SceneManager::GetActiveScene()) {
      sceneIndex_ = active->buildIndex();
      scenePath_ = active->path();
    }
  }
  log::Info("content", "reloading the content and starting {} again",
            sceneIndex_ >= 0 ? "scene " + std::to_string(sceneIndex_) : scenePath_);
  try {
    StartOver();
    shownError_.clear();
    ContentLoader::Init(ContentLoader::Get().contentDir());
    Physics::LoadCollisionMatrix();
    // The string tables too, read again now so that a fault in them shows like any other; the
    // boot scene chooses the language again.
    Localization::Unload();
    Localization::EnsureLoaded();
    LoadRememberedScene();
  } catch (const ContentError& e) {
    ShowError(e);
    return false;
  }
  return true;
}

void ContentReload::StartOver() {
  SceneManager::Reset();
  World::Get().Reset();
  Physics::Reset();
  Tweens::Reset();
  EventSystem::Reset();
  ResetGameStatics();
}

void ContentReload::LoadRememberedScene() {
  if (sceneIndex_ >= GameSceneManager::kMainMenuScene) {
    // Through the boot scene, which brings the persistent services back first.
    GameSceneManager::Request(sceneIndex_);
  } else if (sceneIndex_ >= 0) {
    SceneManager::LoadScene(sceneIndex_);
  } else if (!scenePath_.empty()) {
    ContentLoader::Get().LoadSceneFile(scenePath_);
  }
}

void ContentReload::ShowError(const ContentError& error) {
  log::Error("content", "{} (fix it and press F5 to load it again)", error.what());
  // A scene half built or half loaded is not run on: nothing is left but the message.
  StartOver();
  // The physics world is used again by whatever loads next; its layers come from the content.
  if (ContentLoader::initialized()) {
    try {
      Physics::LoadCollisionMatrix();
    } catch (const ContentError&) {
      // The layer table itself is broken; the next reload reports it.
    }
  }
  shownError_ = error.what();
  BuildOverlay(shownError_);
}

void ContentReload::Remember(int sceneIndex, std::string scenePath) {
  sceneIndex_ = sceneIndex;
  scenePath_ = std::move(scenePath);
}

void ContentReload::Reset() {
  shownError_.clear();
  sceneIndex_ = -1;
  scenePath_.clear();
}

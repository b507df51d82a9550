#include "game/UI/GamepadShortcuts.h"

#include "game/Race/RaceManager.h"
#include "game/UI/AccessUIController.h"
#include "game/UI/RestartUIController.h"
#include "game/UI/SettingsUIController.h"

#include "engine/content/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"

#include <vector>

using namespace roll;

namespace {

/// The popups of the active scene, closed ones included (a closed popup's object is inactive).
template <class Popup>
std::vector<Popup*> PopupsInScene() {
  std::vector<Popup*> out;
  // With no active scene the list stays empty, which callers treat as having no popup.
  if (Scene* scene = SceneManager::GetActiveScene())
    for (GameObject* root : scene->GetRootGameObjects())
      for (Popup* p : root->GetComponentsInChildren<Popup>(true)) out.push_back(p);
  return out;
}

template <class Popup>
bool IsOpen(const Popup* p) {
  // A popup counts as open until its root goes inactive, so in a race one still playing its
  // closing animation holds back steering.
  return p->parent && p->parent->activeInHierarchy();
}

/// The popup stands fully open or fully closed: its controls react, and so do the pad's
/// buttons that open and close it. During either animation they do nothing, as a tap would.
template <class Popup>
bool Settled(const Popup* p) {
  return !IsOpen(p) || !p->panelGroup || p->panelGroup->interactable;
}

/// Opens a closed popup or closes an open one, once it has settled.
template <class Popup>
void Toggle(Popup* p) {
  if (!Settled(p)) return;
  if (IsOpen(p))
    p->DisappearAnimation();
  else
    p->AppearAnimation();
}

}  // namespace

void GamepadShortcuts::Update() {
  // The access popup stands over the settings: B and Start close it first, one level at a time.
  if (Input::GetKeyDown(KeyCode::GamepadB) || Input::GetKeyDown(KeyCode::GamepadStart)) {
    bool closed = false;
    for (AccessUIController* a : PopupsInScene<AccessUIController>())
      if (a->IsOpen()) {
        if (Settled(a)) a->DisappearAnimation();
        closed = true;
      }
    if (closed) {
      Input::SetDirectionMode(DirectionsSteer() ? DirectionMode::Steer : DirectionMode::Navigate);
      return;
    }
  }
  if (Input::GetKeyDown(KeyCode::GamepadStart)) {
    auto settings = PopupsInScene<SettingsUIController>();
    if (!settings.empty()) Toggle(settings.front());
  }
  // Back asks whether to restart, as the HUD's restart button does (the pad steers in a race,
  // so it cannot move to that button).
  if (Input::GetKeyDown(KeyCode::GamepadBack) && RaceManager::instance() &&
      !RaceManager::instance()->IsPlayerFinishRace()) {
    auto restarts = PopupsInScene<RestartUIController>();
    if (!restarts.empty()) Toggle(restarts.front());
  }
  if (Input::GetKeyDown(KeyCode::GamepadB)) {
    for (SettingsUIController* s : PopupsInScene<SettingsUIController>())
      if (IsOpen(s) && Settled(s)) s->DisappearAnimation();
    for (RestartUIController* r : PopupsInScene<RestartUIController>())
      if (IsOpen(r) && Settled(r)) r->DisappearAnimation();
  }
  Input::SetDirectionMode(DirectionsSteer() ? DirectionMode::Steer : DirectionMode::Navigate);
}

bool GamepadShortcuts::DirectionsSteer() {
  RaceManager* race = RaceManager::instance();
  if (!race || race->IsPlayerFinishRace()) return false;
  // The race's popups, looked up once per race scene rather than every frame.
  static Ref<RaceManager> cachedFor;
  static std::vector<Ref<SettingsUIController>> settings;
  static std::vector<Ref<RestartUIController>> restarts;
  // A different RaceManager means a new race, so the lists are rebuilt; a popup added later in the
  // same race is not picked up.
  if (cachedFor.get() != race) {
    cachedFor = Ref<RaceManager>(race);
    settings.clear();
    restarts.clear();
    for (SettingsUIController* s : PopupsInScene<SettingsUIController>()) settings.emplace_back(s);
    for (RestartUIController* r : PopupsInScene<RestartUIController>()) restarts.emplace_back(r);
  }
  // Each reference is checked because a listed popup may have been destroyed since the lookup.
  for (const auto& s : settings)
    if (s && IsOpen(s.get())) return false;
  for (const auto& r : restarts)
    if (r && IsOpen(r.get())) return false;
  return true;
}

ROLL_COMPONENT(GamepadShortcuts, roll::Component)

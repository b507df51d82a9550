#include "game/UI/GamepadShortcuts.h"

#include "game/UI/RestartUIController.h"
#include "game/UI/SettingsUIController.h"

#include "engine/content/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

#include <vector>

using namespace roll;

namespace {

/// The popups of the active scene, closed ones included (a closed popup's object is inactive).
template <class Popup>
std::vector<Popup*> PopupsInScene() {
  std::vector<Popup*> out;
  if (Scene* scene = SceneManager::GetActiveScene())
    for (GameObject* root : scene->GetRootGameObjects())
      for (Popup* p : root->GetComponentsInChildren<Popup>(true)) out.push_back(p);
  return out;
}

template <class Popup>
bool IsOpen(const Popup* p) {
  return p->parent && p->parent->activeInHierarchy();
}

}  // namespace

void GamepadShortcuts::Update() {
  if (Input::GetKeyDown(KeyCode::GamepadStart)) {
    auto settings = PopupsInScene<SettingsUIController>();
    if (!settings.empty()) {
      SettingsUIController* s = settings.front();
      if (IsOpen(s))
        s->DisappearAnimation();
      else
        s->AppearAnimation();
    }
  }
  if (Input::GetKeyDown(KeyCode::GamepadB)) {
    for (SettingsUIController* s : PopupsInScene<SettingsUIController>())
      if (IsOpen(s)) s->DisappearAnimation();
    for (RestartUIController* r : PopupsInScene<RestartUIController>())
      if (IsOpen(r)) r->DisappearAnimation();
  }
  if (Input::GetKeyDown(KeyCode::GamepadA)) {
    GameObject* focused = EventSystem::currentSelectedGameObject();
    Button* button = focused ? focused->GetComponent<Button>() : nullptr;
    if (button && button->isActiveAndEnabled() && button->IsInteractable()) button->onClick.Invoke();
  }
}

ROLL_COMPONENT(GamepadShortcuts, roll::Component)

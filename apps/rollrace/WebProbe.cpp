// A read-only view of the running game for the page and the browser test (`Module.rollProbe()`
// in web/pre.js): the scene, whether the game holds still, the race place the HUD shows, the
// saved name and coins, and the controls on screen with where a tap reaches them. Browser
// builds only; nothing here changes the game.
#include "game/Race/PlayerFinder.h"
#include "game/Racers/PlayerMechanic.h"
#include "game/Racers/SwipeControls.h"
#include "game/UI/PositionUIController.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

using namespace roll;

namespace {

// Swipes the player's racer has taken since the probe was first read, counted once per frame
// after the frame steps (a swipe's flags last from one frame step to the next).
int gSwipes = 0;

void CountSwipes() {
  PlayerFinder* player = PlayerFinder::instance();
  auto* mechanic = player ? player->GetComponent<PlayerMechanic>() : nullptr;
  const SwipeControls* swipe = mechanic ? mechanic->swipe.get() : nullptr;
  if (swipe && (swipe->SwipeLeft() || swipe->SwipeRight() || swipe->SwipeUp() || swipe->SwipeDown())) ++gSwipes;
}

// True when `hit` is `target` or lies under it (a button's label takes the button's taps).
bool Within(const GameObject* hit, const GameObject* target) {
  for (const Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == target) return true;
  return false;
}

nlohmann::json Controls(float cssPerPixel) {
  nlohmann::json out = nlohmann::json::array();
  for (Selectable* s : FindObjectsOfType<Selectable>()) {
    if (!s->isActiveAndEnabled()) continue;
    auto* rt = s->GetComponent<RectTransform>();
    if (!rt) continue;
    const auto c = rt->GetWorldCorners();
    const float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    const float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    const Vector2 centre{(x0 + x1) / 2, (y0 + y1) / 2};
    nlohmann::json control = {
        {"name", s->gameObject()->name()},
        {"kind", dynamic_cast<InputField*>(s) ? "field"
                 : dynamic_cast<Button*>(s)   ? "button"
                                              : "other"},
        {"interactable", s->IsInteractable()},
        // Whether a tap at the middle reaches it (nothing drawn over it, no group blocking it).
        {"tappable", Within(EventSystem::RaycastAt(centre), s->gameObject())},
        // CSS pixels from the page's top-left corner.
        {"x", x0 * cssPerPixel},
        {"y", (static_cast<float>(Screen::height()) - y1) * cssPerPixel},
        {"width", (x1 - x0) * cssPerPixel},
        {"height", (y1 - y0) * cssPerPixel},
    };
    if (auto* field = dynamic_cast<InputField*>(s)) {
      control["text"] = field->text();
      control["focused"] = field->isFocused();
    }
    out.push_back(std::move(control));
  }
  return out;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* roll_web_probe() {
  static std::string text;
  static const bool counting = (PlayerLoop::AddSystem(PlayerLoop::Phase::Animators, CountSwipes), true);
  (void)counting;
  const Window* window = Window::current();
  const float cssPerPixel = window && window->drawableWidth() > 0 ? 1.0f / window->pixelScale() : 1.0f;
  nlohmann::json state;
  const Scene* scene = SceneManager::GetActiveScene();
  state["scene"] = scene ? scene->buildIndex() : -1;
  state["sceneName"] = scene ? scene->name() : "";
  state["loading"] = SceneManager::loadPending();
  state["frame"] = Time::frameCount();
  state["time"] = Time::timeAsDouble();
  state["timeScale"] = Time::timeScale();
  state["paused"] = AppLifecycle::paused();
  state["screen"] = {Screen::width(), Screen::height()};
  state["window"] = window ? nlohmann::json{window->width(), window->height()} : nlohmann::json();
  state["pixelRatio"] = window ? window->pixelScale() : 1.0f;
  nlohmann::json place;  // null outside a race
  for (PositionUIController* hud : FindObjectsOfType<PositionUIController>())
    if (hud->isActiveAndEnabled() && hud->raceManager()) place = hud->playerPosition();
  state["place"] = place;
  state["name"] = Prefs::GetString("Player Name");
  state["coins"] = Prefs::GetFloat("Money");
  state["steering"] = Input::steering() == SteeringInput::Strokes ? "strokes" : "keys";
  state["swipes"] = gSwipes;
  state["controls"] = Controls(cssPerPixel);
  text = state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return text.c_str();
}

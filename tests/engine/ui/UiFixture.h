#pragma once

#include "engine/EngineState.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>

/// A clean world, input fed by a script (frame n of the script is the n-th `Step()`), a
/// portrait screen, and helpers that build canvases and rects in code.
class UiTest : public ::testing::Test {
protected:
  UiTest() {
    Clean();
    roll::Input::SetSource(&script);
  }
  ~UiTest() override { Clean(); }

  static void Clean() {
    roll::ResetEngineState();
    roll::Screen::SetSize(1080, 1920);
  }

  void Step(int frames = 1) { loop.RunFrames(frames); }

  static roll::Canvas* MakeCanvas(int sortingOrder = 0, roll::Vector2 reference = {1080, 1920},
                                  roll::ScreenMatchMode mode = roll::ScreenMatchMode::Expand) {
    roll::GameObject* go = roll::GameObject::Create("Canvas");
    go->AddComponent<roll::RectTransform>();
    auto* scaler = go->AddComponent<roll::CanvasScaler>();
    scaler->referenceResolution = reference;
    scaler->screenMatchMode = mode;
    auto* canvas = go->AddComponent<roll::Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
  }

  /// A rect under `parent` (a canvas's object or another rect's).
  static roll::RectTransform* Node(roll::GameObject* parent, std::string name, roll::Vector2 anchorMin,
                                   roll::Vector2 anchorMax, roll::Vector2 pivot, roll::Vector2 position,
                                   roll::Vector2 sizeDelta) {
    roll::GameObject* go = roll::GameObject::Create(std::move(name), parent->transform());
    auto* rt = go->AddComponent<roll::RectTransform>();
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(sizeDelta);
    return rt;
  }
  /// A centred rect of `size` at `position` from the parent's centre.
  static roll::RectTransform* Box(roll::GameObject* parent, std::string name, roll::Vector2 position,
                                  roll::Vector2 size) {
    return Node(parent, std::move(name), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  }
  /// A plain image with a button that counts its clicks.
  roll::Button* MakeButton(roll::GameObject* parent, std::string name, roll::Vector2 position, roll::Vector2 size,
                           int* clicks) {
    roll::RectTransform* rt = Box(parent, std::move(name), position, size);
    rt->gameObject()->AddComponent<roll::Image>();
    auto* b = rt->gameObject()->AddComponent<roll::Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }

  /// A tap at a screen point: press in frame `frame`, release the next one.
  void Tap(std::int64_t frame, roll::Vector2 at) {
    script.Press(frame, at);
    script.Release(frame + 1, at);
  }

  roll::ScriptedInputSource script;
  roll::FixedStepClock clock;
  roll::PlayerLoop loop{clock};
};

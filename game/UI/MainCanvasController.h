#pragma once

#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

/// Shows the in-race panel when the race starts and hides it when the player crosses the
/// finish line, making room for the ranking table.
class MainCanvasController : public roll::Component {
public:
  /// The panel with the in-race labels and buttons.
  roll::Ref<roll::GameObject> inRacePanel;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(roll::TypeBuilder<MainCanvasController>& t);

private:
  void OpenInRacePanel();
  void CloseFinishRacePanel();
};

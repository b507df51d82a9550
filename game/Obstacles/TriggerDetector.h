#pragma once

#include "engine/content/Reflection.h"
#include "engine/content/SceneEvent.h"
#include "engine/core/Component.h"

/// Relays the trigger entries and exits of its own object to scene-wired listeners, with
/// the other party's collider.
class TriggerDetector : public roll::Component {
public:
  roll::SceneEvent<roll::Collider*> triggerEnterEvent;
  roll::SceneEvent<roll::Collider*> triggerExitEvent;

  void OnTriggerEnter(roll::Collider* other) override;
  void OnTriggerExit(roll::Collider* other) override;

  static void Reflect(roll::TypeBuilder<TriggerDetector>& t);
};

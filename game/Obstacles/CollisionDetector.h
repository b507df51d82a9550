#pragma once

#include "engine/content/Reflection.h"
#include "engine/content/SceneEvent.h"
#include "engine/core/Component.h"

/// Relays the contact reports of its own object to scene-wired listeners. The report is
/// the collision as seen from this object and is valid for the call only.
class CollisionDetector : public roll::Component {
public:
  roll::SceneEvent<const roll::Collision&> collisionEnterEvent;
  roll::SceneEvent<const roll::Collision&> collisionExitEvent;

  void OnCollisionEnter(const roll::Collision& collision) override;
  void OnCollisionExit(const roll::Collision& collision) override;

  static void Reflect(roll::TypeBuilder<CollisionDetector>& t);
};

#pragma once

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

/// A debugging aid: writes contacts and trigger entries of its object to the log.
class CollisionTest : public roll::Component {
public:
  void OnCollisionEnter(const roll::Collision& collision) override;
  void OnTriggerEnter(roll::Collider* other) override;
  void DebugTest();

  static void Reflect(roll::TypeBuilder<CollisionTest>& t);
};

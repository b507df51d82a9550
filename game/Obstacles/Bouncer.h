#pragma once

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

#include <unordered_map>

/// A springy obstacle that throws racers back: each contact with a racer gives its body an
/// impulse away from the contact surface and along `bounceVector`, and shows a pooled burst at
/// the racer. The scene wires a contact-enter event of the bouncer's collider to `Bounce`.
class Bouncer : public roll::Component {
public:
  /// Name of the pool of bursts that every bouncer shares; it outlives the race scene.
  static constexpr const char* kPoolName = "BounceParticles";

  /// Raised on each bounce of the player's racer (a body on the layer "Player").
  static inline constinit roll::Event<> OnPlayerBounceAudio;

  /// Extra direction of the throw; only its direction counts.
  roll::Vector3 bounceVector = roll::Vector3::up();
  /// Impulse per unit of direction: the racer's velocity changes by it over its mass.
  float bounceForce = 15;
  /// The burst template the pool copies.
  roll::Ref<roll::ObjectTemplate> bounceParticle;
  /// Offset of the burst from the racer, on world axes.
  roll::Vector3 bounceParticleOffset;

  /// Handles one contact report of the bouncer's own collider (the other party is the racer).
  /// Bodies that were not racers on an active object at the first frame are ignored.
  void Bounce(const roll::Collision& collision);

  void Awake() override;
  void Start() override;

  /// The racers this bouncer acts on, keyed by their body's transform.
  const std::unordered_map<roll::Ref<roll::Transform>, roll::Ref<roll::Rigidbody>>& RbDictionary() const {
    return rbDictionary;
  }

  static void Reflect(roll::TypeBuilder<Bouncer>& t);

private:
  std::unordered_map<roll::Ref<roll::Transform>, roll::Ref<roll::Rigidbody>> rbDictionary;
};

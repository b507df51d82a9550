#pragma once

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <unordered_map>

/// Moving ground that carries racers along its forward axis while they are in its trigger
/// volume, and scrolls its surface texture. The scene wires the volume's enter and exit events
/// to `EnterMovingGround` and `ExitMovingGround`; each racer inside has its own routine.
class ConveyorBelt : public roll::Component {
public:
  /// World units per second at which a racer's position is carried.
  float movingSpeed = 1;
  /// Continuous force added along the belt in physics steps in which the racer does not steer.
  float force = 1;
  roll::Ref<roll::MeshRenderer> meshRenderer;
  /// Texture units per second along the texture's v axis.
  float beltSpeed = 1;

  /// Starts carrying the body above `other` (keyed by the body's transform), once per body.
  void EnterMovingGround(roll::Collider* other);
  /// Stops carrying the body above `other`.
  void ExitMovingGround(roll::Collider* other);

  void Start() override;
  void Update() override;
  /// Stops every carrying routine: a disabled belt carries nobody.
  void OnDisable() override;

  /// The running scroll value, back to 0 once it reaches the texture's vertical tiling.
  float MaterialTiling() const { return materialTiling; }
  /// Racers being carried; one destroyed on the belt no longer counts.
  std::size_t CarriedCount() const;
  /// The velocity at which the belt carries `racer` (a body's transform): along the belt at
  /// `movingSpeed`, or zero when the racer is not on it.
  roll::Vector3 CarryOf(const roll::Transform* racer) const;

  static void Reflect(roll::TypeBuilder<ConveyorBelt>& t);

private:
  roll::Routine ApplyMovement(roll::Ref<roll::Transform> racer);
  static roll::Transform* BodyTransformOf(roll::Collider* other);

  /// The renderer's own material, taken at the first frame.
  roll::Ref<roll::Material> material;
  roll::Vector2 materialMainTextureOffset;
  float materialTiling = 0;
  std::unordered_map<roll::Ref<roll::Transform>, roll::RoutineHandle> routineDictionary;
};

#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace roll {

template <class>
class TypeBuilder;

/// Where a burst's particles head: any direction, or only upward (+y half).
enum class ParticleSystemShape { Sphere, Hemisphere };
/// What the effect's object does once the effect has stopped and its last particle has died.
enum class ParticleSystemStopAction { None, Disable, Destroy };

/// One live particle, in world space.
struct Particle {
  Vector3 position;
  Vector3 velocity;
  /// Seconds since it was emitted.
  float age = 0;
};

/// A burst of particles: `Play` emits `burstCount` particles at the object's position at its
/// next simulation step; each flies out at `speed`, falls with `gravityModifier` times 9.81 m/s²,
/// fades from `color` to transparent and dies after `lifetime` seconds. The simulation runs on
/// the CPU in the late frame step, on scaled time, with or without a window; the renderer draws
/// the particles as camera-facing squares of side `size`.
///
/// Content fields: "burstCount", "lifetime", "speed", "size", "color", "gravityModifier",
/// "playOnAwake", "shape", "stopAction".
class ParticleSystem : public Component {
public:
  int burstCount = 20;
  /// Seconds.
  float lifetime = 1;
  /// World units per second at emission.
  float speed = 5;
  /// World units.
  float size = 0.2f;
  Color color = Color::white();
  float gravityModifier = 0;
  /// Plays each time the object becomes active (so a pooled effect replays when reused).
  bool playOnAwake = true;
  ParticleSystemShape shape = ParticleSystemShape::Sphere;
  ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;

  /// Starts a burst at the next simulation step; does nothing while already playing.
  void Play();
  /// Stops playing; particles already out live to the end of their lifetime.
  void Stop();
  /// Removes every live particle now.
  void Clear();
  /// From `Play` until `Stop`, or until the burst's last particle dies.
  bool isPlaying() const { return playing_; }
  /// Playing, or particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  /// The colour of a particle at its age: `color` with alpha fading linearly to 0.
  Color ColorAt(const Particle& p) const;

  /// Advances the effect by `deltaTime` seconds: called each late frame step with the frame's
  /// scaled time; tests may call it directly.
  void Simulate(float deltaTime);

  /// Every effect enabled on an active object.
  static const std::vector<ParticleSystem*>& all();

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<ParticleSystem>& t);

private:
  Vector3 RandomDirection();
  float Random01();

  std::vector<Particle> particles_;
  std::uint64_t rng_ = 0;
  bool playing_ = false;
  bool burstPending_ = false;
  bool stopActionPending_ = false;
};

}  // namespace roll

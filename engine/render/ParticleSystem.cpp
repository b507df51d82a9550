#include "engine/render/ParticleSystem.h"

#include "engine/content/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/EnabledList.h"

#include <algorithm>
#include <cmath>

namespace roll {
namespace {

constexpr float kGravity = 9.81f;

EnabledList<ParticleSystem>& Enabled() {
  // Never destroyed: components may still leave it while the program shuts down.
  static auto* list = new EnabledList<ParticleSystem>();
  return *list;
}

// splitmix64: a generator of its own per effect, so effects never draw from (and never
// shift) the game's seeded sequence, yet one run replays like another.
std::uint64_t NextRandom(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

void ParticleSystem::Awake() { rng_ = instanceId() * 0x2545F4914F6CDD1Dull; }

void ParticleSystem::OnEnable() {
  Enabled().Add(this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Enabled().Remove(this);
  playing_ = burstPending_ = stopActionPending_ = false;
  particles_.clear();
}

const std::vector<ParticleSystem*>& ParticleSystem::all() { return Enabled().items(); }

void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = burstPending_ = stopActionPending_ = true;
}

void ParticleSystem::Stop() { playing_ = burstPending_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

Color ParticleSystem::ColorAt(const Particle& p) const {
  Color c = color;
  c.a *= lifetime > 0 ? Mathf::Clamp01(1.0f - p.age / lifetime) : 0.0f;
  return c;
}

float ParticleSystem::Random01() { return static_cast<float>(NextRandom(rng_) >> 40) / static_cast<float>(1 << 24); }

Vector3 ParticleSystem::RandomDirection() {
  // Uniform on the sphere: uniform height, uniform angle round it.
  const float y = shape == ParticleSystemShape::Hemisphere ? Random01() : Random01() * 2 - 1;
  const float a = Random01() * 2 * Mathf::PI;
  const float r = std::sqrt(std::max(0.0f, 1 - y * y));
  return {r * std::cos(a), y, r * std::sin(a)};
}

void ParticleSystem::LateUpdate() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float deltaTime) {
  const Vector3 gravity(0, -kGravity * gravityModifier, 0);
  for (Particle& p : particles_) {
    p.age += deltaTime;
    p.velocity += gravity * deltaTime;
    p.position += p.velocity * deltaTime;
  }
  std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });

  // The burst leaves from where the object is now, not where it was when Play was called: a
  // pooled effect is played first and placed afterwards.
  if (burstPending_) {
    burstPending_ = false;
    const Vector3 origin = transform()->position();
    for (int i = 0; i < burstCount; ++i) particles_.push_back({origin, RandomDirection() * speed, 0});
  }

  if (playing_ && !burstPending_ && particles_.empty()) playing_ = false;
  if (stopActionPending_ && !playing_ && particles_.empty()) {
    stopActionPending_ = false;
    if (stopAction == ParticleSystemStopAction::Disable) {
      gameObject()->SetActive(false);
    } else if (stopAction == ParticleSystemStopAction::Destroy) {
      Object::Destroy(gameObject());
    }
  }
}

// clang-format off
void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
  // A burst is drawn every frame it lives: its size is held to what a frame can draw.
  t.Field("burstCount", &ParticleSystem::burstCount).Range(0, 10000)
      .Field("lifetime", &ParticleSystem::lifetime).Range(0, 3600)
      .Field("speed", &ParticleSystem::speed)
      .Field("size", &ParticleSystem::size).Min(0)
      .Field("color", &ParticleSystem::color)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("shape", &ParticleSystem::shape)
      .Field("stopAction", &ParticleSystem::stopAction)
      .Operation("Play", &ParticleSystem::Play)
      .Operation("Stop", &ParticleSystem::Stop);
}
// clang-format on

}  // namespace roll

ROLL_ENUM(roll::ParticleSystemShape,
          {{"Sphere", roll::ParticleSystemShape::Sphere}, {"Hemisphere", roll::ParticleSystemShape::Hemisphere}})
ROLL_ENUM(roll::ParticleSystemStopAction, {{"None", roll::ParticleSystemStopAction::None},
                                           {"Disable", roll::ParticleSystemStopAction::Disable},
                                           {"Destroy", roll::ParticleSystemStopAction::Destroy}})
ROLL_COMPONENT(roll::ParticleSystem, roll::Component)

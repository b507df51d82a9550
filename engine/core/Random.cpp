/*
 * Produces random values from four shared words of state, so a draw made anywhere shifts the
 * results of later ones. `InitState` expands a seed into those words, `NextUInt` advances them,
 * and the float, integer and vector helpers build on its output. A static seeder runs at start-up,
 * so a program that sets no seed gets the sequence of seed 1.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace roll {
namespace {

std::uint32_t gState[4];

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint32_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
}

struct Seeder {
  Seeder() { Random::InitState(1); }
} gSeeder;

// Unbiased integer in [0, n) (Lemire's method).
std::uint32_t Bounded(std::uint32_t n) {
  std::uint64_t m = std::uint64_t(Random::NextUInt()) * n;
  auto low = static_cast<std::uint32_t>(m);
  // The high word of the product is the result; low words under 2^32 mod n are redrawn to remove
  // bias. For n = 6 that threshold is 4. It is always below n, so this test skips the division
  // when no redraw is possible.
  if (low < n) {
    std::uint32_t threshold = (0u - n) % n;
    while (low < threshold) {
      m = std::uint64_t(Random::NextUInt()) * n;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<std::uint32_t>(m >> 32);
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
  std::uint64_t x = seed;
  for (auto& s : gState) s = SplitMix(x);
  // An all-zero state would yield nothing but zeros.
  if (!(gState[0] | gState[1] | gState[2] | gState[3])) gState[0] = 1;
}

std::uint32_t Random::NextUInt() {
  const std::uint32_t result = Rotl(gState[1] * 5, 7) * 9;
  const std::uint32_t t = gState[1] << 9;
  gState[2] ^= gState[0];
  gState[3] ^= gState[1];
  gState[1] ^= gState[2];
  gState[0] ^= gState[3];
  gState[2] ^= t;
  gState[3] = Rotl(gState[3], 11);
  return result;
}

float Random::value() {
  // 24 bits over 2^24 − 1 steps, so both 0 and 1 can come out.
  return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float a, float b) { return a + (b - a) * value(); }

int Random::Range(int a, int b) {
  if (a == b) return a;
  if (a < b) return a + static_cast<int>(Bounded(static_cast<std::uint32_t>(std::int64_t(b) - a)));
  // Counts down from a, so Range(6, 0) gives 6 to 1.
  return a - static_cast<int>(Bounded(static_cast<std::uint32_t>(std::int64_t(a) - b)));
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    Vector2 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    // Points in the square's corners are redrawn, so one call may use more than two draws.
    if (v.sqrMagnitude() <= 1) return v;
  }
}

Vector3 Random::insideUnitSphere() {
  for (;;) {
    Vector3 v(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (v.sqrMagnitude() <= 1) return v;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    Vector3 v = insideUnitSphere();
    // Vectors of length 0.001 or less are redrawn, which avoids dividing by a length near zero.
    if (v.sqrMagnitude() > 1e-6f) return v.normalized();
  }
}

Quaternion Random::rotation() {
  return Quaternion::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f));
}

}  // namespace roll

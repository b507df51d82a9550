/*
 * A small RGBA value type with named colours, blending, hex parsing and per-channel arithmetic.
 * Operators return new values and treat alpha like the other channels, without clamping, so sums
 * can leave [0, 1]. Equality goes through subtraction and has a tolerance.
 */
#pragma once

#include "engine/math/Mathf.h"

#include <optional>
#include <string_view>

namespace roll {

/// Linear RGBA, each channel nominally in [0, 1] (not clamped).
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}

  static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
  static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
  // Not pure (1, 1, 0): green is 235/255 and blue 4/255, so the two compare unequal.
  static constexpr Color yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
  static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
  static constexpr Color grey() { return gray(); }
  // Transparent black: blending towards it darkens the colour as well as fading it.
  static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

  /// t clamped to [0, 1]; alpha blends too.
  static constexpr Color Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  // Outside [0, 1] t extrapolates: from 0.2 to 0.6 at t = 1.5 gives 0.8.
  static constexpr Color LerpUnclamped(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }

  /// "#RRGGBB" or "#RRGGBBAA" (the '#' is optional, hex digits in either case); nullopt for
  /// anything else.
  static std::optional<Color> FromHex(std::string_view hex);

  friend constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
  friend constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
  friend constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
  // Scales alpha too: white times 0.5 is half-transparent grey.
  friend constexpr Color operator*(Color x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
  friend constexpr Color operator*(float d, Color x) { return x * d; }
  friend constexpr Color operator/(Color x, float d) { return {x.r / d, x.g / d, x.b / d, x.a / d}; }

  /// Approximate: squared distance over the four channels below 1e-10.
  friend constexpr bool operator==(Color x, Color y) {
    // The limit is a distance of 1e-5, far below one 8-bit step (about 0.0039). A NaN channel
    // makes colours unequal, even to themselves.
    const Color d = x - y;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
  }
  friend constexpr bool operator!=(Color x, Color y) { return !(x == y); }
};

}  // namespace roll

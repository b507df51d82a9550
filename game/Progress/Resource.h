#pragma once

#include <functional>
#include <string>

namespace ResourceSystem {

/// One persisted amount: a float in memory, mirrored under its own store key at every change,
/// with optional callbacks after a set, an increase and a successful decrease. The amount never
/// goes below zero and never becomes infinite or not-a-number: a change that would lead there
/// is refused and changes nothing. It never goes above `kMaxAmount` either: a change beyond
/// stops there.
class Resource {
public:
  /// The most an amount holds: seven digits, each whole amount below it exact in a float.
  static constexpr float kMaxAmount = 9999999;

  Resource() = default;
  /// Reads the amount stored under `playerPrefName` (0 when absent, of another type, negative or
  /// not finite; `kMaxAmount` when above it); raises no callback and writes nothing.
  Resource(std::string playerPrefName, std::function<void()> setFunc, std::function<void()> increaseFunc,
           std::function<void()> decreaseFunc);

  float GetResource() const { return resource; }
  /// Sets the amount, stores it at once, then runs `setFunc`. A negative or non-finite amount
  /// is refused (logged) and changes nothing; one above `kMaxAmount` sets `kMaxAmount` (logged).
  void SetResource(float amount);
  /// `SetResource(resource + amount)`, then `increaseFunc`; refused like a set when the result
  /// would be negative or non-finite.
  void IncreaseResource(float amount);
  /// Lowers the amount when at least `amount` is there (a remainder of exactly 0 passes) and
  /// returns true; otherwise returns false and changes, stores and raises nothing.
  bool DecreaseResource(float amount);
  /// The amount in the store, read as at construction; the amount in memory stays.
  float LoadResourceData() const;
  /// Writes the amount in memory to the store.
  void SaveResourceData() const;

  const std::string& Key() const { return pp_name; }

private:
  /// Applies a checked amount; false when it was refused.
  bool Apply(float amount);

  std::string pp_name;
  float resource = 0;
  std::function<void()> setFunc;
  std::function<void()> increaseFunc;
  std::function<void()> decreaseFunc;
};

}  // namespace ResourceSystem

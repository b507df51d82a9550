#include "game/Progress/Resource.h"

#include "game/Progress/StoredValue.h"

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

#include <cmath>

namespace ResourceSystem {

Resource::Resource(std::string playerPrefName, std::function<void()> setFunc, std::function<void()> increaseFunc,
                   std::function<void()> decreaseFunc)
    : pp_name(std::move(playerPrefName)),
      setFunc(std::move(setFunc)),
      increaseFunc(std::move(increaseFunc)),
      decreaseFunc(std::move(decreaseFunc)) {
  resource = LoadResourceData();
}

bool Resource::Apply(float amount) {
  if (!std::isfinite(amount) || amount < 0) {
    roll::log::Warn("progress", "refused to set \"{}\" to {}", pp_name, amount);
    return false;
  }
  if (amount > kMaxAmount) {
    roll::log::Warn("progress", "\"{}\" stops at {} (asked for {})", pp_name, kMaxAmount, amount);
    amount = kMaxAmount;
  }
  resource = amount;
  SaveResourceData();
  if (setFunc) setFunc();
  return true;
}

void Resource::SetResource(float amount) { Apply(amount); }

void Resource::IncreaseResource(float amount) {
  if (Apply(resource + amount) && increaseFunc) increaseFunc();
}

bool Resource::DecreaseResource(float amount) {
  // With 50 held, taking 50 leaves 0 and passes; taking 60 gives -10 and returns false before
  // `Apply` could log a refusal.
  const float remainder = resource - amount;
  // A comparison that fails, as with not-a-number, counts as short.
  if (!(remainder >= 0) || !std::isfinite(remainder)) return false;
  if (!Apply(remainder)) return false;
  if (decreaseFunc) decreaseFunc();
  return true;
}

float Resource::LoadResourceData() const {
  const float stored = StoredValue::Float(pp_name, 0).value_or(0.0f);
  if (stored <= kMaxAmount) return stored;
  roll::log::Warn("progress", "\"{}\" holds {}, above the most an amount holds; reading {}", pp_name, stored,
                  kMaxAmount);
  return kMaxAmount;
}

void Resource::SaveResourceData() const {
  if (!roll::Prefs::SetFloat(pp_name, resource)) roll::log::Error("progress", "could not store \"{}\"", pp_name);
}

}  // namespace ResourceSystem

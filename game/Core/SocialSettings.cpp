/*
 * Holds the social platform's app identifier as an asset and checks its form.
 */
#include "game/Core/SocialSettings.h"

#include "engine/content/Reflection.h"

#include <algorithm>

using namespace roll;

bool SocialSettings::Validate(std::string& reason) {
  // An empty appId passes this test, as all_of is true for no characters; the length test below
  // refuses it.
  const bool digits = std::all_of(appId.begin(), appId.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (appId.size() != 15 || !digits) {
    reason = "appId must be 15 decimal digits, not '" + appId + "'";
    return false;
  }
  return true;
}

void SocialSettings::Reflect(TypeBuilder<SocialSettings>& t) { t.Field("appId", &SocialSettings::appId).Required(); }

ROLL_ASSET(SocialSettings, roll::Asset)

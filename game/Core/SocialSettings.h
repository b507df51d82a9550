#pragma once

#include "engine/content/Asset.h"
#include "engine/content/TypeBuilder.h"

#include <string>

/// The build's settings for the social platform (settings/social.json).
class SocialSettings : public roll::Asset {
public:
  /// The game's identifier with the social platform: 15 decimal digits.
  std::string appId;

  /// Refuses an identifier that is not 15 decimal digits.
  bool Validate(std::string& reason) override;

  static void Reflect(roll::TypeBuilder<SocialSettings>& t);
};

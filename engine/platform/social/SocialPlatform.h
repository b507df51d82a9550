#pragma once

#include <string>

namespace roll {

/// The social platform's SDK as the game uses it: started once at launch, told when the app
/// becomes active. Game code reaches the current backend through `SocialPlatform::Current()`.
/// Whatever the SDK does in the background never calls back into the game.
class SocialPlatform {
public:
  virtual ~SocialPlatform() = default;

  /// True once `Init` has been called in this run (and the SDK took it).
  virtual bool IsInitialized() const = 0;
  /// Starts the SDK with the game's application identifier and a locale ("en_US"). Returns at
  /// once; the SDK finishes on its own and its success is not reported.
  virtual void Init(const std::string& appId, const std::string& locale) = 0;
  /// Reports that the app was activated (brought to the front).
  virtual void ActivateApp() = 0;

  /// The backend in use: the one given to `Use`, else a `NullSocialPlatform`.
  static SocialPlatform& Current();
  /// Makes `platform` the current backend. The caller keeps it alive until it calls `Use`
  /// again; null goes back to the `NullSocialPlatform`.
  static void Use(SocialPlatform* platform);
};

}  // namespace roll

/*
 * Brings up the social SDK and then moves on to the boot scene. Awake settles which instance stays
 * and calls the SDK; Start begins the routine that loads the scene.
 */
#include "game/Core/SDKInit.h"

#include "engine/content/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/social/SocialPlatform.h"

using namespace roll;

void SDKInit::Awake() {
  SetUpSingleton();
  // The start-up neither waits for the SDK nor checks how its start went.
  SocialPlatform& sdk = SocialPlatform::Current();
  if (sdk.IsInitialized())
    sdk.ActivateApp();
  else
    sdk.Init(settings->appId, kLocale);
}

void SDKInit::Start() { StartRoutine(WaitAndStartRoutine()); }

void SDKInit::SetUpSingleton() {
  if (instance) {
    Object::Destroy(gameObject());
    // Leaves just this method: for a duplicate, Awake still goes on to the SDK call.
    return;
  }
  instance = this;
  Object::DontDestroyOnLoad(gameObject());
}

Routine SDKInit::WaitAndStartRoutine() {
  co_await NextFrame();
  co_await NextFrame();
  SceneManager::LoadScene(kBootScene);
}

void SDKInit::Reflect(TypeBuilder<SDKInit>& t) { t.Field("settings", &SDKInit::settings).Required(); }

ROLL_COMPONENT(SDKInit, roll::Component)

/*
 * Hands callers the backend set last, or a shared do-nothing one while the pointer is null.
 */
#include "engine/platform/social/SocialPlatform.h"

#include "engine/platform/social/NullSocialPlatform.h"

namespace roll {
namespace {
NullSocialPlatform gNull;
SocialPlatform* gCurrent = nullptr;
}  // namespace

SocialPlatform& SocialPlatform::Current() { return gCurrent ? *gCurrent : gNull; }

void SocialPlatform::Use(SocialPlatform* platform) { gCurrent = platform; }

}  // namespace roll

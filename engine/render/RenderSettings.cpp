/*
 * Puts the scene-wide lighting back to the values its static fields start with.
 */
#include "engine/render/RenderSettings.h"

namespace roll {

void RenderSettings::Reset() {
  ambient_ = {0.42f, 0.45f, 0.52f, 1};
  fog_ = false;
  fogColor_ = {0.5f, 0.5f, 0.5f, 1};
  fogStart_ = 0;
  fogEnd_ = 300;
  shadowDistance_ = 40;
}

}  // namespace roll

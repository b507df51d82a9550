#pragma once

// The renderer's GLSL sources without their #version line, embedded at build time from
// engine/render/shaders/.

namespace roll::shaders {

extern const char* const kLitVert;
extern const char* const kLitFrag;
extern const char* const kShadowVert;
extern const char* const kShadowFrag;
extern const char* const kColorVert;
extern const char* const kColorFrag;
extern const char* const kUiVert;
extern const char* const kUiFrag;
extern const char* const kUitextVert;
extern const char* const kUitextFrag;
extern const char* const kUisolidVert;
extern const char* const kUisolidFrag;

}  // namespace roll::shaders

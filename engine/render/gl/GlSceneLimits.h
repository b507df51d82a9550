#pragma once

// Private to the renderer: limits the scene renderer's passes and its planning share.

#include <cstddef>

namespace roll {

// Blob discs a frame keeps (one bit each per item) and a surface takes (the shader's array).
inline constexpr std::size_t kMaxFrameBlobs = 32;
inline constexpr int kMaxSurfaceBlobs = 8;
// An opaque surface under blob discs is drawn with the disc maths only in the pieces of the
// screen the discs may reach, and without it elsewhere, while the pieces add up to less than
// this share of the surface's box on screen and are not too many to draw one by one.
inline constexpr long kPatchAreaShare = 2;
inline constexpr std::size_t kMaxPatches = 12;

}  // namespace roll

#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

#include <optional>

namespace roll {

/// Where a flat quad lies that fills a camera's whole view: a screen fade, a curtain in front
/// of the lens. The renderer draws nothing hidden behind an opaque one and turns a dark
/// transparent one into a tint of the frame, which on a software rasteriser saves a blended
/// pass over every pixel.
struct ViewCover {
  /// The farthest corner's depth along the view direction (world units).
  float farDepth;
  /// The farthest corner's straight-line distance from the eye (what fog reads).
  float farDistance;
};

/// Whether the shared `Quad` mesh placed by `model` covers the whole view of `viewProjection`
/// with the side it is drawn from (its front, or its back when `model` mirrors it), lying
/// wholly between the near and far planes. `eye` and `forward` are the camera's.
std::optional<ViewCover> QuadCoversView(const Matrix4x4& model, const Matrix4x4& viewProjection, Vector3 eye,
                                        Vector3 forward);

}  // namespace roll

#pragma once

namespace roll {

/// How an animation track goes from one key to the next.
enum class KeyInterpolation { Linear, Constant };

}  // namespace roll

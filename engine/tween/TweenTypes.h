#pragma once

#include <cstdint>

namespace roll {

/// What a tween does at the end of each loop but the last.
enum class LoopType {
  Restart,      ///< jumps back to the start
  Yoyo,         ///< plays the next loop backward, and so on
  Incremental,  ///< starts the next loop where this one ended (each loop adds the change again)
};

/// Which clock drives a tween, and in which pass of the frame.
enum class UpdateType {
  Normal,    ///< scaled frame time, in the frame's tween pass
  Fixed,     ///< one physics step (fixedDeltaTime) per step, before the physics step
  Unscaled,  ///< real frame time, in the frame's tween pass; runs while timeScale is 0
};

/// How a rotation tween reads its Euler angles.
enum class RotateMode {
  Fast,           ///< each axis turns the short way (change brought into [−180, 180]); relative turns are kept
  FastBeyond360,  ///< the full change, turns of more than 360° included
  WorldAxisAdd,   ///< the angles are added to the start rotation about the world axes
  LocalAxisAdd,   ///< the angles are added to the start rotation about its own axes
};

/// Identity of a tween: a slot in the tween table and the slot's generation when the tween took
/// it. Once the tween is gone the generation moves on, so stale ids resolve to nothing.
struct TweenId {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
  friend bool operator==(TweenId, TweenId) = default;
};

}  // namespace roll

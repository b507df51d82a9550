#pragma once

#include "engine/input/InputEvent.h"

#include <cstdint>
#include <optional>
#include <string>

namespace roll {

/// Text that a web page's field hands to the engine one code point at a time (nothing to
/// allocate across the boundary), turned into the input events of a committed text or of an
/// input method's composition.
class PageText {
public:
  /// A lone surrogate or a value above U+10FFFF reads as U+FFFD; U+0000 is dropped.
  void Add(std::uint32_t codePoint);
  /// Ends the piece begun by the `Add` calls since the last `Take`: a `Text` event, none when
  /// nothing was committed, or a `Composition` event (empty when the composition is over).
  std::optional<InputEvent> Take(bool composition);

private:
  std::string pending_;
};

}  // namespace roll

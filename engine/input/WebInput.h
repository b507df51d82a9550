#pragma once

// Private to the SDL input source of a browser build. The page's hidden text field stands in
// for a native one. While the engine takes text the field has the focus, so a phone shows its
// keyboard and an input method composes into it; what is typed, pasted or composed there comes
// back as input events.

#include "engine/input/InputEvent.h"

#include <string>
#include <vector>

namespace roll::web {

/// Where the page's text goes (the source's event queue); null stops it.
void AttachTextQueue(std::vector<InputEvent>* queue);
/// The field's place in CSS pixels from the page's top-left corner.
void StartTextInput(int x, int y, int width, int height);
void StopTextInput();
/// The system clipboard, as far as the page may write it.
void CopyToClipboard(const std::string& text);
/// True when the browser's main pointer is a finger (a phone or a tablet), which steers by
/// swipes.
bool TouchScreen();

}  // namespace roll::web

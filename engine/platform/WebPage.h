#pragma once

#include <string>
#include <vector>

namespace roll {

/// In a browser, a hidden tab (another tab in front, the phone locked) holds the game as an app
/// sent to the background does, and a tab shown again lets it go on. SDL reports the page's
/// visibility as window events; they are taken the moment they happen rather than at the next
/// frame, since a hidden tab runs no frames while its sound would play on. Called by the window
/// once it is open (browser builds only).
void WatchPageVisibility();

/// The languages the browser asks pages for, most wanted first ("de-DE", "en"); empty when the
/// page gives none. The window hands them to the game's texts as the system's languages.
std::vector<std::string> BrowserLanguages();

}  // namespace roll

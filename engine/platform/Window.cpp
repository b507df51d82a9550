#include "engine/platform/Window.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/GlApi.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlEvents.h"
#include "engine/platform/WindowFit.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstdlib>
#include <string_view>

#ifdef __EMSCRIPTEN__
#include "engine/i18n/Localization.h"
#include "engine/platform/WebPage.h"
#endif

#if defined(__SANITIZE_ADDRESS__)
#define ROLL_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ROLL_LEAK_CHECKED 1
#endif
#endif

#ifdef ROLL_LEAK_CHECKED
#include <dlfcn.h>
#include <link.h>

#include <set>
#include <string>

#endif

namespace roll {
namespace {

Window* gCurrent = nullptr;
// While the game is held, how long the window waits for an event before the next frame.
constexpr int kHeldWaitMs = 100;

#if defined(__linux__) && !defined(__ANDROID__)
bool HasEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}
#endif

// SDL quietly falls back to an invisible offscreen window when no display server is reachable,
// which would leave the player staring at nothing. Only an explicit SDL_VIDEODRIVER may ask for
// a window without a display (offscreen rendering for screenshots and tests).
bool DisplayReachable(std::string* why) {
#if defined(__linux__) && !defined(__ANDROID__)
  if (HasEnv("DISPLAY") || HasEnv("WAYLAND_DISPLAY") || HasEnv("SDL_VIDEODRIVER")) return true;
  *why = "no display found (DISPLAY and WAYLAND_DISPLAY are not set)";
  return false;
#else
  (void)why;
  return true;
#endif
}

#ifdef ROLL_LEAK_CHECKED
// LeakSanitizer looks for leaks at exit, after the GL driver (Mesa's swrast) has been unloaded
// with the context; the driver's globals are then no longer searched for pointers, so what it
// keeps for the life of the process reads as leaked (under "<unknown module>") and a clean run
// fails. In a sanitizer build the libraries the window brings in stay loaded to the end: nothing
// is suppressed, and a real leak still fails the run.
std::set<std::string> LoadedLibraries() {
  std::set<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && *info->dlpi_name) static_cast<std::set<std::string>*>(out)->insert(info->dlpi_name);
        return 0;
      },
      &names);
  return names;
}

void KeepLibrariesLoadedSince(const std::set<std::string>& before) {
  for (const std::string& name : LoadedLibraries())
    if (!before.count(name)) (void)dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#endif

void Fail(std::string* error, const std::string& reason) {
  std::string text = "cannot open a window: " + reason +
                     "; run with --headless to play without a window, or set SDL_VIDEODRIVER=offscreen to render "
                     "without a display";
  // A caller that takes the reason reports it; logging it too would show it twice.
  if (error)
    *error = text;
  else
    log::Error("platform", "{}", text);
}

}  // namespace

struct Window::Handles {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool videoInit = false;

  ~Handles() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

#ifdef __EMSCRIPTEN__
// A page on a phone or a tablet: its main pointer is a finger.
// clang-format off
EM_JS(int, PageIsHandheld, (), {
  return (window.matchMedia && window.matchMedia("(pointer: coarse)").matches) ? 1 : 0;
});
// clang-format on
#endif

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string* error) {
  if (gCurrent) {
    Fail(error, "a window is already open");
    return nullptr;
  }
  std::string why;
  if (!DisplayReachable(&why)) {
    Fail(error, why);
    return nullptr;
  }

#ifdef ROLL_LEAK_CHECKED
  const std::set<std::string> librariesBefore = LoadedLibraries();
#endif
  std::unique_ptr<Window> w(new Window());
  w->sdl_ = std::make_unique<Handles>();
  Handles& h = *w->sdl_;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Fail(error, std::string("SDL video did not start (") + SDL_GetError() + ")");
    return nullptr;
  }
  h.videoInit = true;

#if defined(__ANDROID__) || defined(__IPHONEOS__) || defined(__EMSCRIPTEN__)
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  // The window opens centred on the first display; on a small screen (a 720-pixel-high laptop)
  // the upright phone shape is scaled down to fit rather than cut off.
  WindowSize size{settings.width, settings.height};
  SDL_Rect usable;
  // An offscreen window (screenshots, tests) has no screen to fit and keeps the size asked for;
  // in a browser the page sizes the canvas.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool offscreen = driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
  const bool inPage = driver && std::string_view(driver) == "emscripten";
  if (!offscreen && !inPage && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    WindowSize fitted = FitWindowToDisplay(size, {usable.w, usable.h});
    if (!(fitted == size))
      log::Info("platform", "window {}x{} does not fit the display's {}x{}; opening it at {}x{}", size.width,
                size.height, usable.w, usable.h, fitted.width, fitted.height);
    size = fitted;
  }
  h.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                              size.height, flags);
  if (!h.window) {
    Fail(error, std::string("SDL could not make the window (") + SDL_GetError() + ")");
    return nullptr;
  }
  h.context = SDL_GL_CreateContext(h.window);
  if (!h.context) {
    Fail(error, std::string("no OpenGL 3.3 core / ES 3.0 context (") + SDL_GetError() + ")");
    return nullptr;
  }
  SDL_GL_MakeCurrent(h.window, h.context);

  w->gles_ = !GlIsDesktop();
#ifdef __EMSCRIPTEN__
  w->handheld_ = PageIsHandheld() != 0;
#else
  w->handheld_ = w->gles_;
#endif
  const int version = GlVersion();
  if (version < (w->gles_ ? 30 : 33)) {
    Fail(error, "the OpenGL context is version " + std::to_string(version / 10) + "." + std::to_string(version % 10) +
                    ", older than " + (w->gles_ ? "ES 3.0" : "3.3"));
    return nullptr;
  }
  auto str = [](GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
  };
  w->glVersion_ = str(GL_VERSION);
  w->glRenderer_ = GlRendererName();
  log::Info("platform", "window {}x{} on '{}', OpenGL {} ({})", size.width, size.height, SDL_GetCurrentVideoDriver(),
            w->glVersion_, w->glRenderer_);

#ifdef ROLL_LEAK_CHECKED
  KeepLibrariesLoadedSince(librariesBefore);
#endif
  w->offscreen_ = offscreen;
  w->RefreshSize();
  w->ApplyVSync();
#ifdef __EMSCRIPTEN__
  WatchPageVisibility();
  Localization::SetSystemLanguagesProvider(&BrowserLanguages);
#endif
  gCurrent = w.get();
  return w;
}

Window::~Window() {
  if (gCurrent == this) gCurrent = nullptr;
}

Window* Window::current() { return gCurrent; }

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(sdl_->window, title.c_str()); }

void Window::RefreshSize() {
  SDL_GetWindowSize(sdl_->window, &width_, &height_);
  SDL_GL_GetDrawableSize(sdl_->window, &drawableWidth_, &drawableHeight_);
  Screen::SetSize(drawableWidth_, drawableHeight_);
}

void Window::ApplyVSync() {
  const int wanted = Application::vSyncCount() > 0 ? Application::vSyncCount() : 0;
  if (wanted == vSyncApplied_) return;
  vSyncApplied_ = wanted;
  int result = SDL_GL_SetSwapInterval(wanted);
  if (result != 0 && wanted > 1) {
    // Not every driver takes intervals above 1.
    result = SDL_GL_SetSwapInterval(1);
  }
  // An offscreen window has no display to wait for, whatever its driver accepts.
  vSyncInEffect_ = wanted > 0 && result == 0 && !offscreen_ && SDL_GL_GetSwapInterval() != 0;
}

int Window::refreshRate() const {
  if (offscreen_) return 0;
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(sdl_->window);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

int Window::frameRate() const {
  return ChooseFrameRate(Application::targetFrameRate(), vSyncInEffect_, vSyncInEffect_ ? refreshRate() : 0, unpaced_);
}

bool Window::fullscreen() const {
  return (SDL_GetWindowFlags(sdl_->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void Window::SetFullscreen(bool fullscreen) {
  if (fullscreen == this->fullscreen()) return;
  // Desktop fullscreen keeps the display's mode: no flicker, and the layout follows the size.
  if (SDL_SetWindowFullscreen(sdl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    log::Warn("platform", "cannot switch fullscreen {}: {}", fullscreen ? "on" : "off", SDL_GetError());
  else
    log::Debug("platform", "fullscreen {}", fullscreen ? "on" : "off");
  RefreshSize();
}

void Window::HandleWindowEvent(const void* sdlEvent) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  switch (e.type) {
    case SDL_QUIT: Application::Quit(); break;
    case SDL_APP_WILLENTERBACKGROUND: AppLifecycle::Notify(AppLifecycle::Event::EnteredBackground); break;
    case SDL_APP_DIDENTERFOREGROUND: AppLifecycle::Notify(AppLifecycle::Event::EnteredForeground); break;
    case SDL_KEYDOWN:
      if (e.key.repeat) break;
      if (e.key.keysym.scancode == SDL_SCANCODE_F11 ||
          ((e.key.keysym.scancode == SDL_SCANCODE_RETURN || e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
           (e.key.keysym.mod & KMOD_ALT)))
        SetFullscreen(!fullscreen());
      break;
    case SDL_WINDOWEVENT:
      if (e.window.windowID != SDL_GetWindowID(sdl_->window)) break;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: RefreshSize(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: AppLifecycle::Notify(AppLifecycle::Event::FocusLost); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: AppLifecycle::Notify(AppLifecycle::Event::FocusGained); break;
        case SDL_WINDOWEVENT_MINIMIZED: AppLifecycle::Notify(AppLifecycle::Event::Minimized); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: AppLifecycle::Notify(AppLifecycle::Event::Restored); break;
        default: break;
      }
      break;
    default: break;
  }
}

void Window::PumpEvents() {
  // The last frame first: the pacing wait belongs before the frame's input is read.
  if (framePending_) ShowFrame();
  // Moving to a display of another pixel density changes the drawable size without a resize
  // event, so the sizes are read every frame (two cheap queries).
  RefreshSize();
  SDL_Event e;
  // A held game has nothing to show: it waits for the OS rather than spinning frames. A browser
  // paces the frames itself and would only spin in the wait.
#ifdef __EMSCRIPTEN__
  bool got = SDL_PollEvent(&e) != 0;
  (void)kHeldWaitMs;
#else
  bool got = AppLifecycle::paused() ? SDL_WaitEventTimeout(&e, kHeldWaitMs) != 0 : SDL_PollEvent(&e) != 0;
#endif
  while (got) {
    HandleWindowEvent(&e);
    DispatchSdlEvent(e);
    got = SDL_PollEvent(&e) != 0;
  }
}

void Window::Present() { framePending_ = true; }

void Window::ShowFrame() {
  framePending_ = false;
  ApplyVSync();
  SDL_GL_SwapWindow(sdl_->window);
  ++framesShown_;
  pacer_.Wait(frameRate());
}

}  // namespace roll

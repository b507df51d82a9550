#include "engine/platform/Window.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlEvents.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

namespace roll {
namespace {

Window* gCurrent = nullptr;

bool HasEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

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

  std::unique_ptr<Window> w(new Window());
  w->sdl_ = std::make_unique<Handles>();
  Handles& h = *w->sdl_;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Fail(error, std::string("SDL video did not start (") + SDL_GetError() + ")");
    return nullptr;
  }
  h.videoInit = true;

#if defined(__ANDROID__) || defined(__IPHONEOS__)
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
  h.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                              settings.height, flags);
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

  w->gles_ = !epoxy_is_desktop_gl();
  const int version = epoxy_gl_version();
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
  w->glRenderer_ = str(GL_RENDERER);
  log::Info("platform", "window {}x{} on '{}', OpenGL {} ({})", settings.width, settings.height,
            SDL_GetCurrentVideoDriver(), w->glVersion_, w->glRenderer_);

  w->RefreshSize();
  w->ApplyVSync();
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
  if (SDL_GL_SetSwapInterval(wanted) != 0 && wanted > 1) {
    // Not every driver takes intervals above 1.
    SDL_GL_SetSwapInterval(1);
  }
}

void Window::PumpEvents() {
  // Moving to a display of another pixel density changes the drawable size without a resize
  // event, so the sizes are read every frame (two cheap queries).
  RefreshSize();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      Application::Quit();
    } else if (e.type == SDL_WINDOWEVENT && e.window.windowID == SDL_GetWindowID(sdl_->window) &&
               (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)) {
      RefreshSize();
    }
    DispatchSdlEvent(e);
  }
}

void Window::Present() {
  ApplyVSync();
  SDL_GL_SwapWindow(sdl_->window);
  pacer_.Wait(Application::targetFrameRate());
}

}  // namespace roll

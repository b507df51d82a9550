#pragma once

#include "engine/platform/FramePacer.h"

#include <memory>
#include <string>

namespace roll {

struct WindowSettings {
  std::string title = "Rollrace";
  /// Size in screen units; on a high-DPI display the drawable area has more pixels.
  int width = 540;
  int height = 960;
  bool resizable = true;
};

/// The game's window with its OpenGL context (3.3 core on desktops, ES 3.0 on phones). One at a
/// time; the context is current on the thread that opened it.
class Window {
public:
  /// Opens the window and makes its context current. Null when that is impossible (no display,
  /// no suitable GL), with the reason in `error`.
  static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// The window that is open, or null.
  static Window* current();

  /// Size in screen units (what the OS calls the window size).
  int width() const { return width_; }
  int height() const { return height_; }
  /// Size of the drawable area in pixels: the GL viewport and `Screen`'s size.
  int drawableWidth() const { return drawableWidth_; }
  int drawableHeight() const { return drawableHeight_; }
  /// Drawable pixels per screen unit (2 on a typical high-DPI display).
  float pixelScale() const { return width_ > 0 ? static_cast<float>(drawableWidth_) / width_ : 1.0f; }
  /// True when the context is OpenGL ES rather than desktop OpenGL.
  bool isGLES() const { return gles_; }
  /// True on a phone or a tablet: a native ES context, or a browser page whose main pointer is
  /// a finger.
  bool isHandheld() const { return handheld_; }
  /// "4.5 (Core Profile) Mesa ..." and the like.
  const std::string& glVersion() const { return glVersion_; }
  const std::string& glRenderer() const { return glRenderer_; }

  void SetTitle(const std::string& title);

  /// Fullscreen on the window's display at the desktop's resolution; F11 and Alt+Enter toggle it.
  bool fullscreen() const;
  void SetFullscreen(bool fullscreen);

  /// Takes every pending OS event: quit requests reach `Application::Quit`, resizes update the
  /// sizes and `Screen`, focus, minimising and the app's background and foreground reach
  /// `AppLifecycle`, F11 and Alt+Enter toggle fullscreen; every event then goes to the SDL
  /// backends (input, audio). Call once per frame, before the frame runs. While the game is held
  /// (`AppLifecycle::paused`) it waits up to a tenth of a second for an event.
  void PumpEvents();
  /// Hands over the frame drawn into the default framebuffer. The window shows it at the start of
  /// the next `PumpEvents`, applying `Application::vSyncCount` and then waiting to `frameRate`,
  /// so between the two the frame can still be read back
  /// (screenshots); a frame not yet shown when the window closes is never shown.
  void Present();
  /// Frames shown so far.
  int framesShown() const { return framesShown_; }

  /// The refresh rate of the window's display in Hz; 0 when unknown (offscreen windows).
  int refreshRate() const;
  /// True while the swap waits for the display's vertical blank (never for an offscreen window).
  bool vSyncInEffect() const { return vSyncInEffect_; }
  /// The frames per second `Present` holds the frames to (see `ChooseFrameRate`).
  int frameRate() const;
  /// Benchmarks: no pacing wait at all, whatever the game asks.
  void SetUnpaced(bool unpaced) { unpaced_ = unpaced; }

private:
  Window() = default;
  void RefreshSize();
  void HandleWindowEvent(const void* sdlEvent);
  void ApplyVSync();
  void ShowFrame();

  struct Handles;
  std::unique_ptr<Handles> sdl_;
  FramePacer pacer_;
  int width_ = 0;
  int height_ = 0;
  int drawableWidth_ = 0;
  int drawableHeight_ = 0;
  int vSyncApplied_ = -1;
  bool vSyncInEffect_ = false;
  bool offscreen_ = false;
  bool unpaced_ = false;
  bool framePending_ = false;
  int framesShown_ = 0;
  bool gles_ = false;
  bool handheld_ = false;
  std::string glVersion_;
  std::string glRenderer_;
};

}  // namespace roll

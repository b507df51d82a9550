#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace roll {

class Window;

/// What the last frame drew.
struct RenderStats {
  int drawCalls = 0;
  /// Renderers outside the camera's view.
  int culled = 0;
  int shadowCasters = 0;
  /// Blob shadows drawn (low quality).
  int blobShadows = 0;
  /// Draws of a piece of an opaque surface under blob shadows: only there does a pixel pay for
  /// the disc maths; the rest of the surface is drawn without it (counted in `drawCalls` too).
  int blobPatches = 0;
  /// Round shapes drawn with their coarse mesh, being small on screen.
  int coarse = 0;
  /// Surfaces left undrawn because an opaque quad nearer than all of them fills the view.
  int covered = 0;
  /// Dark transparent quads filling the view in front of everything (screen fades), drawn as a
  /// tint of the whole frame instead of a blended pass.
  int tints = 0;
  int particles = 0;
  int debugLines = 0;
  /// Draw calls and quads of the UI pass (its draw calls are counted in `drawCalls` too).
  int uiDrawCalls = 0;
  int uiQuads = 0;
};

/// How much the renderer spends per pixel: high lights each pixel and draws soft shadows from a
/// fine shadow map; low (phones, software renderers) lights per vertex and draws no shadow map,
/// only the soft discs of `BlobShadow`s under moving objects.
enum class RenderQuality { Low, High };

/// The two GLSL dialects the shaders are written for.
enum class ShaderLanguage { Glsl330, GlslEs300 };

/// Draws every active `MeshRenderer` as the main camera sees it, lit by the sun with its
/// shadows, then the particles, when enabled the debug shapes, and over it all the UI canvases. Runs in the loop's
/// Render phase; render systems added after it draw over the scene into the same frame, which the window shows when the
/// next frame starts. Without a window (headless) nothing is drawn and nothing here needs a GPU.
class Renderer {
public:
  /// Starts drawing into the window (its GL context must be current): compiles the shaders,
  /// draws each of them once in every state a frame uses (a software rasteriser builds its code
  /// for a state at the first draw with it, which would otherwise stall the first frames), and
  /// adds the render and present steps to the loop. False, with the reason, when the GL side
  /// cannot start. Call `Shutdown` before the window closes.
  static bool Init(Window& window, std::string* error = nullptr);
  /// The quality `Init` uses: without a choice, low on a software renderer or a GLES context
  /// (a phone), high otherwise. Set before `Init`; `quality()` tells what it chose.
  static void SetQuality(std::optional<RenderQuality> quality);
  static RenderQuality quality();
  static void Shutdown();
  static bool isActive();

  /// Draws the frame; the loop calls it in the Render phase. Nothing without a window.
  static void Render();
  /// Whether frames are drawn (on by default). While off, `Render` and `Present` do nothing and
  /// the last drawn frame stays: a scenario steps through a long stretch at headless speed.
  static void SetDrawing(bool on);
  static bool drawing();
  /// Hands the drawn frame to the window, which shows it at its next `PumpEvents`; the loop
  /// calls it at the end of the frame.
  static void Present();

  /// Writes the last drawn frame to a PNG file. False (and a logged error) without a frame,
  /// once the window has shown it, or when the file cannot be written.
  static bool Screenshot(const std::string& path);
  /// The last drawn frame as the bytes of a PNG file (opaque); false, with a logged error,
  /// without a frame, as for `Screenshot`.
  static bool ScreenshotPng(std::vector<std::uint8_t>& png);
  /// The last drawn frame: RGBA, 4 bytes per pixel, top row first. The frame is drawn straight
  /// into the window, so it can be read from the end of its frame until the window shows it
  /// (`Window::PumpEvents` at the start of the next frame); false without a frame or after that.
  static bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);

  static const RenderStats& stats();
  /// Waits until the GPU has finished every command given so far (frame-time measurements).
  static void Finish();

  /// Whether the current GL context compiles shaders of that dialect (ES 3.00 needs an ES
  /// context or ARB_ES3_compatibility).
  static bool Supports(ShaderLanguage language);
  /// Compiles and links every shader of the renderer as `language` in the current context,
  /// without keeping them. False with the compiler's log.
  static bool CompileShaders(ShaderLanguage language, std::string* error = nullptr);
};

}  // namespace roll

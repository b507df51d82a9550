#pragma once

// Private to the renderer.

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace roll {

/// The offscreen framebuffer a frame is drawn into. It is copied to the window when the frame
/// is presented and keeps its pixels until the next frame starts, so a screenshot taken after
/// the frame still sees it.
class GlFrameTarget {
public:
  GlFrameTarget() = default;
  ~GlFrameTarget();
  GlFrameTarget(const GlFrameTarget&) = delete;
  GlFrameTarget& operator=(const GlFrameTarget&) = delete;

  /// (Re)makes the buffers when the size changed. False when the driver refuses the size.
  bool Resize(int width, int height);
  void Bind() const;
  /// Copies the pixels to the window's framebuffer (same size).
  void BlitToDefault() const;
  /// RGBA, 4 bytes per pixel, top row first.
  void ReadPixels(std::vector<std::uint8_t>& rgba) const;

  int width() const { return width_; }
  int height() const { return height_; }

private:
  void Release();

  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  int refusedWidth_ = 0, refusedHeight_ = 0;  // not retried (nor reported) every frame
};

}  // namespace roll

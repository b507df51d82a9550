/*
 * Holds a colour and a depth renderbuffer behind one framebuffer. Resize has to succeed before the
 * target is bound, copied or read, since the other methods use its framebuffer and size unchecked.
 * A failed Resize leaves the target empty, the former buffers being already gone.
 */
#include "engine/render/gl/GlFrameTarget.h"

#include "engine/core/Log.h"

#include <cstring>

namespace roll {

GlFrameTarget::~GlFrameTarget() { Release(); }

void GlFrameTarget::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  // Zeroed names and size let Release run again without effect and make the next Resize build new
  // buffers.
  fbo_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

bool GlFrameTarget::Resize(int width, int height) {
  if (width == width_ && height == height_ && fbo_) return true;
  // Only the latest refused size is remembered. It starts at 0 × 0, so an empty size on a fresh
  // target also fails here, before any GL call.
  if (width == refusedWidth_ && height == refusedHeight_) return false;
  Release();
  glGenFramebuffers(1, &fbo_);
  glGenRenderbuffers(1, &color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    log::Error("render", "frame buffer {}x{} incomplete (status 0x{:x})", width, height, status);
    Release();
    refusedWidth_ = width;
    refusedHeight_ = height;
    return false;
  }
  width_ = width;
  height_ = height;
  return true;
}

void GlFrameTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

void GlFrameTarget::BlitToDefault() const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Equal rectangles copy pixel for pixel, without scaling.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // The copy split the read and draw bindings; this points both at the target again.
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void GlFrameTarget::ReadPixels(std::vector<std::uint8_t>& rgba) const {
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  rgba.resize(row * static_cast<std::size_t>(height_));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  // Rows must arrive without padding, as the buffer has exactly width × 4 bytes for each; an
  // alignment of 8 would pad odd widths.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL hands the bottom row first.
  std::vector<std::uint8_t> tmp(row);
  // Swaps rows from the outside in. With a height of 5, rows 0 and 4 trade places, then 1 and 3,
  // and row 2 stays.
  for (int y = 0; y < height_ / 2; ++y) {
    std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* b = rgba.data() + static_cast<std::size_t>(height_ - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

}  // namespace roll

/*
 * Collects per-instance data on the CPU and feeds it to instanced draws from one buffer. The order
 * within a frame is Clear, Add for each instance, one Upload, then Attach before each draw with
 * the index Add returned for the first instance of its run. Instances added after Upload are not
 * in the GL buffer yet.
 */
#include "engine/render/gl/GlInstanceBuffer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace roll {

GlInstance GlInstance::Make(const Matrix4x4& model, Color color, Color emission, float smoothness, Vector2 tiling,
                            Vector2 offset) {
  GlInstance g;
  std::memcpy(g.model, model.data(), sizeof g.model);
  // Normals follow the inverse transpose, so a squashed shape still lights right.
  const Matrix4x4 n = model.inverse().transpose();
  // Stored column by column, as the shader reads it: n(0, 1) lands at index 3.
  for (int column = 0; column < 3; ++column)
    for (int row = 0; row < 3; ++row) g.normalMatrix[column * 3 + row] = n(row, column);
  const float c[4] = {color.r, color.g, color.b, color.a};
  const float e[4] = {emission.r, emission.g, emission.b, smoothness};
  const float t[4] = {tiling.x, tiling.y, offset.x, offset.y};
  std::memcpy(g.color, c, sizeof c);
  std::memcpy(g.emission, e, sizeof e);
  std::memcpy(g.tilingOffset, t, sizeof t);
  return g;
}

GlInstance GlInstance::Caster(const Matrix4x4& model) {
  // Zero-filled, so the fields a caster leaves unset still upload defined values.
  GlInstance g{};
  std::memcpy(g.model, model.data(), sizeof g.model);
  return g;
}

GlInstanceBuffer::GlInstanceBuffer() { glGenBuffers(1, &vbo_); }

GlInstanceBuffer::~GlInstanceBuffer() { glDeleteBuffers(1, &vbo_); }

int GlInstanceBuffer::Add(const GlInstance& instance) {
  instances_.push_back(instance);
  return static_cast<int>(instances_.size()) - 1;
}

void GlInstanceBuffer::Upload() {
  if (instances_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto bytes = static_cast<GLsizeiptr>(instances_.size() * sizeof(GlInstance));
  // Orphan last frame's storage so the driver need not wait for its draws.
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances_.data());
}

// The pointers are recorded in whichever vertex array is bound, so the mesh must be bound first,
// and a later Attach on the same mesh replaces them.
void GlInstanceBuffer::Attach(int first) const {
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  constexpr GLsizei stride = sizeof(GlInstance);
  // The starting instance is chosen by shifting each pointer. An instance is 37 floats, 148 bytes,
  // so first = 3 starts reading at byte 444.
  const std::uintptr_t base = static_cast<std::uintptr_t>(first) * sizeof(GlInstance);
  auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offset));
    // A divisor of 1 advances the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(location, 1);
  };
  // A matrix takes one location per column: the model matrix fills 3 to 6, the normal matrix 7 to
  // 9.
  for (GLuint column = 0; column < 4; ++column)
    attribute(3 + column, 4, offsetof(GlInstance, model) + column * 4 * sizeof(float));
  for (GLuint column = 0; column < 3; ++column)
    attribute(7 + column, 3, offsetof(GlInstance, normalMatrix) + column * 3 * sizeof(float));
  attribute(10, 4, offsetof(GlInstance, color));
  attribute(11, 4, offsetof(GlInstance, emission));
  attribute(12, 4, offsetof(GlInstance, tilingOffset));
}

}  // namespace roll

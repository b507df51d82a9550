#pragma once

// Private to the renderer.

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"

#include "engine/platform/GlApi.h"

#include <vector>

namespace roll {

/// What the lit and shadow programs read per instance, at attribute locations 3 to 12.
struct GlInstance {
  float model[16];
  float normalMatrix[9];
  float color[4];
  /// rgb emission, a smoothness.
  float emission[4];
  float tilingOffset[4];

  static GlInstance Make(const Matrix4x4& model, Color color, Color emission, float smoothness, Vector2 tiling,
                         Vector2 offset);
  /// A shadow caster: only the model matrix is read.
  static GlInstance Caster(const Matrix4x4& model);
};

/// The frame's instances in one buffer, uploaded once a frame; a draw points the instance
/// attributes of the bound mesh's vertex array at its run of instances.
class GlInstanceBuffer {
public:
  GlInstanceBuffer();
  ~GlInstanceBuffer();
  GlInstanceBuffer(const GlInstanceBuffer&) = delete;
  GlInstanceBuffer& operator=(const GlInstanceBuffer&) = delete;

  void Clear() { instances_.clear(); }
  /// Index of the added instance.
  int Add(const GlInstance& instance);
  int size() const { return static_cast<int>(instances_.size()); }
  void Upload();
  /// Points the instance attributes of the bound vertex array at instances from `first` on.
  void Attach(int first) const;

private:
  GLuint vbo_ = 0;
  std::vector<GlInstance> instances_;
};

}  // namespace roll

#pragma once

// Private to the renderer.

#include "engine/render/Mesh.h"

#include "engine/platform/GlApi.h"

namespace roll {

/// Puts meshes on the GPU. The buffers hang off the mesh itself, so they are freed with it;
/// a mesh is uploaded again after it changes, or when a new GL context has replaced the one its
/// buffers were made in.
class GlMeshCache {
public:
  /// Called when a GL context starts or ends: buffers of an earlier context are never touched.
  static void BeginContext();
  static void EndContext();

  /// Binds the mesh's vertex array, uploading first when needed. Returns the index count.
  /// Attribute locations: 0 position, 1 normal, 2 uv.
  static GLsizei Bind(const Mesh& mesh);
};

}  // namespace roll

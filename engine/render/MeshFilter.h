#pragma once

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveMesh.h"

#include <memory>

namespace roll {

template <class>
class TypeBuilder;

/// The mesh a `MeshRenderer` on the same object draws: one of the built-in shapes (content field
/// "mesh": "Cube", "Sphere", ...), or a mesh made in code.
class MeshFilter : public Component {
public:
  PrimitiveType mesh = PrimitiveType::Cube;

  /// The mesh made in code if one was given, else the shared primitive. Valid while this
  /// component lives.
  const Mesh* sharedMesh() const { return custom_ ? custom_.get() : &PrimitiveMesh::Shared(mesh); }
  /// Draws a mesh made in code instead of the primitive (null: back to the primitive).
  void SetSharedMesh(std::shared_ptr<const Mesh> mesh) { custom_ = std::move(mesh); }

  static void Reflect(TypeBuilder<MeshFilter>& t);

private:
  std::shared_ptr<const Mesh> custom_;
};

}  // namespace roll

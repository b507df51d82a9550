#include "engine/render/gl/GlMeshCache.h"

#include <cstddef>
#include <vector>

namespace roll {
namespace {

int gGeneration = 0;
bool gAlive = false;

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei indexCount = 0;
  int generation = 0;

  ~GpuMesh() {
    // GL names mean something only in the context that made them: after EndContext there is none
    // to call, and in a later one the same numbers may belong to other objects.
    if (!gAlive || generation != gGeneration) return;
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ebo);
  }
};

struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
};

}  // namespace

void GlMeshCache::BeginContext() {
  ++gGeneration;
  gAlive = true;
}

void GlMeshCache::EndContext() { gAlive = false; }

GLsizei GlMeshCache::Bind(const Mesh& mesh) {
  auto* gpu = static_cast<GpuMesh*>(mesh.gpu_.get());
  if (!gpu || gpu->generation != gGeneration) {
    auto fresh = std::make_shared<GpuMesh>();
    fresh->generation = gGeneration;
    glGenVertexArrays(1, &fresh->vao);
    glGenBuffers(1, &fresh->vbo);
    glGenBuffers(1, &fresh->ebo);
    glBindVertexArray(fresh->vao);
    glBindBuffer(GL_ARRAY_BUFFER, fresh->vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fresh->ebo);
    constexpr GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    mesh.gpu_ = fresh;
    mesh.gpuVersion_ = 0;
    gpu = fresh.get();
  } else {
    glBindVertexArray(gpu->vao);
  }
  if (mesh.gpuVersion_ != mesh.version()) {
    const auto& p = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& t = mesh.uv();
    std::vector<Vertex> data(p.size());
    for (std::size_t i = 0; i < p.size(); ++i)
      data[i] = {{p[i].x, p[i].y, p[i].z}, {n[i].x, n[i].y, n[i].z}, {t[i].x, t[i].y}};
    glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(Vertex)), data.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles().size() * sizeof(std::uint32_t)),
                 mesh.triangles().data(), GL_STATIC_DRAW);
    gpu->indexCount = static_cast<GLsizei>(mesh.triangles().size());
    mesh.gpuVersion_ = mesh.version();
  }
  return gpu->indexCount;
}

}  // namespace roll

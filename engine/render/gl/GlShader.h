#pragma once

// Private to the renderer.

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

#include "engine/platform/GlApi.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace roll {

/// Which GLSL dialect a shader is compiled as: the sources are the same, only the prefix
/// (#version line and default precisions) differs.
enum class GlslDialect { Glsl330, Es300 };

/// A linked vertex + fragment program with its uniform locations looked up once.
class GlShader {
public:
  GlShader() = default;
  ~GlShader();
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  /// The prefix that goes in front of a stage's source.
  static std::string Prefix(GlslDialect dialect, GLenum stage);

  /// Compiles and links; false with the compiler's or linker's log in `error`. `defines`
  /// (lines such as "#define SHADOW_MODE 1\n") go in front of both stages.
  bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource, GlslDialect dialect,
             std::string* error, std::string_view defines = {});
  bool valid() const { return program_ != 0; }
  void Use() const { glUseProgram(program_); }

  /// −1 for a uniform the program does not have (the compiler drops unused ones). `name` must
  /// outlive the shader (a string literal).
  GLint Location(const char* name);
  void Set(const char* name, int v) { glUniform1i(Location(name), v); }
  void Set(const char* name, float v) { glUniform1f(Location(name), v); }
  void Set(const char* name, float x, float y) { glUniform2f(Location(name), x, y); }
  void Set(const char* name, Vector3 v) { glUniform3f(Location(name), v.x, v.y, v.z); }
  void Set(const char* name, float x, float y, float z, float w) { glUniform4f(Location(name), x, y, z, w); }
  void SetRgb(const char* name, Color c) { glUniform3f(Location(name), c.r, c.g, c.b); }
  void SetRgba(const char* name, Color c) { glUniform4f(Location(name), c.r, c.g, c.b, c.a); }
  void Set(const char* name, const Matrix4x4& m) { glUniformMatrix4fv(Location(name), 1, GL_FALSE, m.data()); }
  /// The upper 3×3 of `m`.
  void SetMatrix3(const char* name, const Matrix4x4& m);

private:
  GLuint program_ = 0;
  // Keyed by the name's address: callers pass string literals, so a lookup is one hash of a
  // pointer.
  std::unordered_map<const char*, GLint> locations_;
};

}  // namespace roll

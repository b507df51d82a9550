#include "engine/render/gl/GlShader.h"

#include <vector>

namespace roll {
namespace {

GLuint CompileStage(GLenum stage, const std::string& source, std::string* error) {
  GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = GL_FALSE;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return s;
  GLint length = 0;
  glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the closing zero; with no log it is 0, and the single zeroed char
  // then reads as an empty string.
  std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
  glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
  if (error) *error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " stage: " + log.data();
  glDeleteShader(s);
  return 0;
}

}  // namespace

GlShader::~GlShader() {
  if (program_) glDeleteProgram(program_);
}

std::string GlShader::Prefix(GlslDialect dialect, GLenum stage) {
  if (dialect == GlslDialect::Glsl330) return "#version 330 core\n";
  std::string p = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  // GLSL ES 3.00 gives sampler2DShadow no default precision, so a shader that declares one would
  // not compile without this.
  if (stage == GL_FRAGMENT_SHADER) p += "precision highp sampler2D;\nprecision highp sampler2DShadow;\n";
  return p;
}

bool GlShader::Build(std::string_view name, const char* vertexSource, const char* fragmentSource, GlslDialect dialect,
                     std::string* error, std::string_view defines) {
  std::string stageError;
  const std::string extra(defines);
  GLuint vs = CompileStage(GL_VERTEX_SHADER, Prefix(dialect, GL_VERTEX_SHADER) + extra + vertexSource, &stageError);
  GLuint fs =
      vs ? CompileStage(GL_FRAGMENT_SHADER, Prefix(dialect, GL_FRAGMENT_SHADER) + extra + fragmentSource, &stageError)
         : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (error) *error = "shader '" + std::string(name) + "', " + stageError;
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    if (error) *error = "shader '" + std::string(name) + "', link: " + log.data();
    glDeleteProgram(program);
    return false;
  }
  if (program_) glDeleteProgram(program_);
  program_ = program;
  locations_.clear();
  return true;
}

GLint GlShader::Location(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  GLint loc = glGetUniformLocation(program_, name);
  locations_.emplace(name, loc);
  return loc;
}

void GlShader::SetMatrix3(const char* name, const Matrix4x4& m) {
  // Column by column, as GL reads it untransposed: m(0, 1) lands in v[3], the top of the second
  // column.
  const float v[9] = {m(0, 0), m(1, 0), m(2, 0), m(0, 1), m(1, 1), m(2, 1), m(0, 2), m(1, 2), m(2, 2)};
  glUniformMatrix3fv(Location(name), 1, GL_FALSE, v);
}

}  // namespace roll

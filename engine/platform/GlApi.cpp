#include "engine/platform/GlApi.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#endif

namespace roll {

namespace {

std::string GlString(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? std::string(s) : std::string();
}

}  // namespace

#ifdef __EMSCRIPTEN__

namespace {

// The unmasked renderer of the current WebGL context; "" when the browser does not tell.
// clang-format off
EM_JS(char*, UnmaskedRenderer, (), {
  var gl = (typeof GLctx !== "undefined" && GLctx) ? GLctx : Module["ctx"];
  var info = gl && gl.getExtension("WEBGL_debug_renderer_info");
  var name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL) || "") : "";
  var size = lengthBytesUTF8(name) + 1;
  var out = _malloc(size);
  stringToUTF8(name, out, size);
  return out;
});
// clang-format on

}  // namespace

std::string GlRendererName() {
  char* unmasked = UnmaskedRenderer();
  std::string name = unmasked ? unmasked : "";
  std::free(unmasked);
  return name.empty() ? GlString(GL_RENDERER) : name;
}

bool GlIsDesktop() { return false; }

int GlVersion() { return 30; }  // WebGL 2 is OpenGL ES 3.0

bool GlHasExtension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* extension = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (extension && std::strcmp(extension, name) == 0) return true;
  }
  return false;
}

#else

bool GlIsDesktop() { return epoxy_is_desktop_gl(); }

int GlVersion() { return epoxy_gl_version(); }

bool GlHasExtension(const char* name) { return epoxy_has_gl_extension(name); }

std::string GlRendererName() { return GlString(GL_RENDERER); }

#endif

}  // namespace roll

#pragma once

// The OpenGL entry points, in one place: libepoxy resolves them on desktops and phones; in a
// browser they are WebGL 2, which Emscripten offers as OpenGL ES 3.0.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <string>

namespace roll {

/// True on desktop OpenGL, false on OpenGL ES (and WebGL).
bool GlIsDesktop();
/// The context's version times ten (33 for 3.3, 30 for ES 3.0).
int GlVersion();
/// Whether the context offers the extension `name`.
bool GlHasExtension(const char* name);
/// The renderer's name (GL_RENDERER): "llvmpipe (LLVM 15.0.6, 256 bits)", "Mali-G78" and the
/// like. A browser hides it behind "WebKit WebGL"; there it is the name the browser gives
/// when asked for the real one ("ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device ...))").
std::string GlRendererName();

}  // namespace roll

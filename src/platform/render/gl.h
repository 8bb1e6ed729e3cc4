// The OpenGL API for the renderer's .cpp files (private to the render module): libepoxy on
// the desktop (GL 3.3 core), the browser's WebGL 2 through GLES 3.0 headers on the web.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#pragma once
// The browser build draws on WebGL 2 through Emscripten's OpenGL ES 3.0
// headers; libepoxy has no browser back end. Only ES exists there.
#include <GLES3/gl3.h>

static inline int epoxy_is_desktop_gl(void) { return 0; }

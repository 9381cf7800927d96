#pragma once
// The browser build's GL header. A WebGL2 canvas is OpenGL ES 3.0 and its
// functions are bound by Emscripten at link time, so no loader is needed:
// this stands in for the desktop loader's header, giving the renderer the
// ES 3.0 declarations and the two version queries it asks at start-up.

#include <GLES3/gl3.h>

#include <cstdio>

/// The context's version as major * 10 + minor, read from GL_VERSION
/// ("OpenGL ES 3.0 (WebGL 2.0 ...)").
inline int epoxy_gl_version() {
    const char* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (!text || std::sscanf(text, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
    return major * 10 + minor;
}

/// A browser's context is never desktop GL.
inline bool epoxy_is_desktop_gl() { return false; }

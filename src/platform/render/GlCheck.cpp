/*
 * Drains OpenGL's pending errors into the log. glErrors() names each code through glErrorName()
 * and returns how many it logged, at most 16, so 0 means none was pending.
 */
#include "platform/render/GlCheck.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include "platform/core/Log.h"

namespace sr::render {

const char* glErrorName(unsigned int code) {
    switch (code) {
        case GL_NO_ERROR: return "GL_NO_ERROR";
        case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
        // Codes not listed share this name; the hex value glErrors() logs beside it tells them
        // apart.
        default: return "GL_UNKNOWN_ERROR";
    }
}

int glErrors(std::string_view where) {
    int count = 0;
    // A lost context can report errors forever: stop after a handful.
    for (GLenum code = glGetError(); code != GL_NO_ERROR && count < 16; code = glGetError()) {
        sr::Log::write(fmt::format("render: {} (0x{:04x}) after {}", glErrorName(code), code, where));
        ++count;
    }
    return count;
}

}  // namespace sr::render

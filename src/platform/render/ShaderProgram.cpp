/*
 * Turns GLSL chunks into a linked program and reports failures with the driver's log. build()
 * compiles the vertex stage, then the fragment stage, then links; each result passes through
 * built(), which deletes a failed object after reading its log. The program id is stored only
 * after a successful link, so a failed build leaves the object invalid and uniform() returning -1.
 */
#include "platform/render/ShaderProgram.h"

#include <vector>

#include <epoxy/gl.h>
#include <fmt/format.h>

namespace sr::render {

namespace {

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating null in the length, so 1 means an empty log.
    if (length <= 1) return "(no log)";
    std::string log(static_cast<std::size_t>(length), '\0');
    if (isProgram) glGetProgramInfoLog(object, length, nullptr, log.data());
    else glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

// Whether a shader compiled (or a program linked); if not, `error` gets its
// log and the object is deleted.
bool built(GLuint object, bool isProgram, std::string& error) {
    GLint ok = GL_FALSE;
    if (isProgram) glGetProgramiv(object, GL_LINK_STATUS, &ok);
    else glGetShaderiv(object, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    // The log must be read before the delete below, which gives up the object's name.
    error = infoLog(object, isProgram);
    if (isProgram) glDeleteProgram(object);
    else glDeleteShader(object);
    return false;
}

// The header goes first because GLSL wants its version directive ahead of other code. The chunks
// follow in order as one source, so later ones can use what earlier ones declare; two chunks make
// three strings. Each must be null-terminated, as no lengths are passed. Returns 0 on failure,
// with the log in `error`.
GLuint compile(GLenum stage, const char* header, std::initializer_list<const char*> chunks, std::string& error) {
    std::vector<const char*> sources;
    sources.push_back(header);
    sources.insert(sources.end(), chunks.begin(), chunks.end());
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, static_cast<GLsizei>(sources.size()), sources.data(), nullptr);
    glCompileShader(shader);
    return built(shader, false, error) ? shader : 0;
}

}  // namespace

Status ShaderProgram::build(std::string_view name, const char* header, std::initializer_list<const char*> vertex,
                            std::initializer_list<const char*> fragment) {
    // Any earlier program goes first, so a failed rebuild doesn't keep the old one usable.
    destroy();
    name_ = std::string(name);
    std::string error;
    GLuint vs = compile(GL_VERTEX_SHADER, header, vertex, error);
    if (!vs) return Status::failure(fmt::format("render: {} vertex shader: {}", name_, error));
    GLuint fs = compile(GL_FRAGMENT_SHADER, header, fragment, error);
    if (!fs) {
        // The vertex shader compiled and isn't attached to anything yet, so this early return has
        // to delete it.
        glDeleteShader(vs);
        return Status::failure(fmt::format("render: {} fragment shader: {}", name_, error));
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Detached and deleted now: a shader attached to a program lives as long
    // as it does, with its compiled form kept for a relink that never comes.
    glDetachShader(program, vs);
    glDetachShader(program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    // Both shaders are already gone here, and built() deletes the program on failure, so nothing
    // is left to free.
    if (!built(program, true, error)) return Status::failure(fmt::format("render: {} link: {}", name_, error));
    program_ = program;
    return Status::success();
}

void ShaderProgram::destroy() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
}

void ShaderProgram::use() const { glUseProgram(program_); }

// GL silently ignores uniform writes to location -1, so callers can set a dropped uniform without
// checking.
int ShaderProgram::uniform(const char* name) const { return program_ ? glGetUniformLocation(program_, name) : -1; }

}  // namespace sr::render

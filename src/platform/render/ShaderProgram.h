#pragma once
// ShaderProgram: one linked GLSL program built from a version header (ES 3.0
// or GL 3.3 core, picked at run time) and shared source chunks.

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/render/NonCopyable.h"
#include "platform/render/Status.h"

namespace sr::render {

class ShaderProgram : NonCopyable {
public:
    ~ShaderProgram() { destroy(); }

    /// Compiles header + each chunk of `vertex` and of `fragment`, links.
    /// On failure the Status holds the driver's log and the program's name.
    Status build(std::string_view name, const char* header, std::initializer_list<const char*> vertex,
                 std::initializer_list<const char*> fragment);
    void destroy();

    bool valid() const { return program_ != 0; }
    unsigned int id() const { return program_; }
    void use() const;
    /// Location of a uniform (−1 when the driver dropped it as unused).
    int uniform(const char* name) const;

private:
    unsigned int program_ = 0;
    std::string name_;
};

}  // namespace sr::render

#pragma once
// GL error checks with messages that say where a call failed.
//
// GL reports errors through a sticky flag; `glErrors(where)` drains it and
// logs every pending error with the name of the step that raised it, so a
// failure reads "render: GL_INVALID_OPERATION after shadow pass" instead of
// a silent black frame.

#include <string>
#include <string_view>

namespace sr::render {

/// Readable name of a GL error code ("GL_INVALID_ENUM").
const char* glErrorName(unsigned int code);

/// Drains pending GL errors, logs each one with `where`; returns the number found.
int glErrors(std::string_view where);

}  // namespace sr::render

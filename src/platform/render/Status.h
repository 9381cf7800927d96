#pragma once
// Status: the result of a renderer call that can fail (context start-up,
// shader builds, uploads, screenshots). No exceptions in the frame loop: a
// failure carries a message that says what went wrong and where.

#include <string>
#include <utility>

namespace sr::render {

struct Status {
    bool ok = true;
    std::string message;  ///< empty when ok

    static Status success() { return {}; }
    static Status failure(std::string why) { return {false, std::move(why)}; }
    explicit operator bool() const { return ok; }
};

}  // namespace sr::render

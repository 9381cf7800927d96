#pragma once
// Reply: what a console command answers, `ok <JSON value>` or `error: <message>`.
// Kept apart from Console.h so that only the files building replies include
// the JSON library.

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace sr::console {

using Json = nlohmann::ordered_json;

struct Reply {
    bool ok = true;
    Json value;            ///< for ok
    std::string message;   ///< for errors
    static Reply success(Json v = nullptr) { return {true, std::move(v), {}}; }
    static Reply failure(std::string m) { return {false, nullptr, std::move(m)}; }
    /// The reply line without its newline.
    std::string line() const;
};

/// Float as JSON, printed with float precision (0.25882354, not 0.2588235437...).
Json floatJson(float f);

}  // namespace sr::console

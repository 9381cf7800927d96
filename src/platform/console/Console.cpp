/*
 * Turns one line of text into at most one line of reply. handleLine has tokenize split the line,
 * looks the first word up in the map that add fills and passes the rest to that handler; the
 * resulting Reply, or a failure built on the way, becomes text in Reply::line. The free functions
 * parse argument text, returning nullopt on bad input, and shape text and floats for replies.
 */
#include "platform/console/Console.h"

#include "platform/console/Reply.h"

#include <charconv>
#include <cmath>
#include <exception>

namespace sr::console {

std::string Reply::line() const {
    if (!ok) {
        std::string m = message;
        // A line break inside the message would split the reply in two and break the
        // one-reply-per-command protocol.
        for (char& c : m)
            if (c == '\n' || c == '\r') c = ' ';
        return "error: " + m;
    }
    // Indent -1 keeps the JSON on one line; the replace handler substitutes invalid UTF-8 where
    // the default would throw.
    return "ok " + value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void Console::add(const std::string& name, std::string usage, std::string help, Handler handler) {
    // Adding a name again replaces the earlier command.
    commands_[name] = {std::move(usage), std::move(help), std::move(handler)};
}

std::vector<std::string> Console::helpLines() const {
    std::vector<std::string> out;
    for (auto& [name, c] : commands_) out.push_back(c.usage + " — " + c.help);
    return out;
}

std::optional<Args> Console::tokenize(std::string_view line, std::string& error) {
    Args args;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        if (line[i] == '"') {
            // A JSON string: find its closing quote, honouring escapes.
            std::size_t j = i + 1;
            bool closed = false;
            while (j < line.size()) {
                // Skips the escaped character too, so \" does not close the string. After a
                // trailing backslash j passes the end, and the string counts as unterminated.
                if (line[j] == '\\') { j += 2; continue; }
                if (line[j] == '"') { closed = true; break; }
                ++j;
            }
            if (!closed) {
                error = "unterminated string";
                return std::nullopt;
            }
            try {
                Json s = Json::parse(line.substr(i, j - i + 1));
                args.push_back(s.get<std::string>());
            } catch (const std::exception&) {
                error = "bad string argument";
                return std::nullopt;
            }
            // No space is needed after the closing quote: "a"b yields a and b. A quote inside a
            // bare word is an ordinary character.
            i = j + 1;
        } else {
            std::size_t j = i;
            while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
            args.emplace_back(line.substr(i, j - i));
            i = j;
        }
    }
    return args;
}

std::optional<std::string> Console::handleLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') return std::nullopt;
    std::string error;
    auto args = tokenize(line, error);
    if (!args) return Reply::failure(error).line();
    if (args->empty()) return std::nullopt;
    std::string name = (*args)[0];
    args->erase(args->begin());
    auto it = commands_.find(name);
    if (it == commands_.end()) return Reply::failure("unknown command '" + printable(name) + "' (try help)").line();
    try {
        // line() runs inside the try as well, so an exception while formatting also becomes an
        // error reply.
        return it->second.handler(*args).line();
    } catch (const std::exception& e) {
        return Reply::failure(std::string("internal: ") + printable(e.what())).line();
    }
}

std::optional<long long> parseInteger(std::string_view s, long long min, long long max) {
    long long v = 0;
    if (s.empty()) return std::nullopt;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    // from_chars accepts a leading minus but not a plus.
    if (*b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, v);
    // p != e rejects trailing text such as 12x; ec covers overflow of long long.
    if (ec != std::errc() || p != e || v < min || v > max) return std::nullopt;
    return v;
}

std::optional<double> parseNumber(std::string_view s) {
    double v = 0;
    if (s.empty()) return std::nullopt;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    if (*b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, v);
    // from_chars also reads inf and nan, hence the finite check.
    if (ec != std::errc() || p != e || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<bool> parseBool(std::string_view s) {
    if (s == "true" || s == "1") return true;
    if (s == "false" || s == "0") return false;
    return std::nullopt;
}

std::string printable(std::string_view s, std::size_t maxChars) {
    std::string out;
    for (unsigned char c : s) {
        // Tested before appending, so text of exactly maxChars gets no dots.
        if (out.size() >= maxChars) { out += "..."; break; }  // ASCII, as every quoted character
        out += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    }
    return out;
}

Json floatJson(float f) {
    if (!std::isfinite(f)) return nullptr;
    char buf[32];
    // to_chars writes the shortest text that reads back as the same float; reparsing it as double
    // turns 0.1f into 0.1, where a plain cast gives 0.10000000149.
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    std::from_chars(buf, p, d);
    (void)ec;
    return d;
}

}  // namespace sr::console

#pragma once
// Log: the game's debug log.
//
// Every line goes into a ring buffer that the console reads (`log [N]`,
// `log clear`) and, with `--verbose`, to stderr as well. Thread-safe, so the
// ad SDKs' worker threads may log too; lines keep the order of their writes.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sr {

class Log {
public:
    static constexpr std::size_t kCapacity = 4096;  ///< lines kept; older ones drop out

    /// Appends one line (no trailing newline needed).
    static void write(std::string_view line);
    /// The last `n` lines written since the last clear (all when n == 0), oldest first.
    static std::vector<std::string> lines(std::size_t n = 0);
    static void clear();
    /// Echo every line to stderr.
    static void setVerbose(bool verbose);
    static bool verbose();
};

}  // namespace sr

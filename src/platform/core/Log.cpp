/*
 * Keeps recent lines in one process-wide deque: a mutex guards writing, copying and clearing,
 * while the verbose flag is atomic.
 */
#include "platform/core/Log.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>

namespace sr {
namespace {

struct LogState {
    std::mutex mutex;
    std::deque<std::string> lines;
    std::atomic<bool> verbose{false};
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void Log::write(std::string_view line) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.lines.size() >= kCapacity) s.lines.pop_front();
    s.lines.emplace_back(line);
    if (s.verbose.load(std::memory_order_relaxed)) {
        // A string_view need not end in a null character, so the precision bounds the read.
        std::fprintf(stderr, "[log] %.*s\n", static_cast<int>(line.size()), line.data());
    }
}

std::vector<std::string> Log::lines(std::size_t n) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // With 10 lines held, n = 3 starts at 7; n = 50 starts at 0.
    std::size_t start = (n == 0 || n >= s.lines.size()) ? 0 : s.lines.size() - n;
    return {s.lines.begin() + static_cast<std::ptrdiff_t>(start), s.lines.end()};
}

void Log::clear() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}

void Log::setVerbose(bool verbose) { state().verbose = verbose; }
bool Log::verbose() { return state().verbose; }

}  // namespace sr

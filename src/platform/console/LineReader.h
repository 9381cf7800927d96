#pragma once
// LineReader: the console's input, one line at a time, with the same limits
// whether the lines come from a script, a pipe to the headless game or the
// terminal beside the window. A line longer than kMaxLineBytes is read to its
// end and dropped (never held in memory) and answered with kTooLongReply;
// end of input ends the session (the game quits, status 0).
//
// BackgroundLineReader reads on its own thread for the window, whose frames
// cannot wait on stdin: at most kMaxQueuedLines wait to be run, so a fast
// writer waits for the game instead of filling memory.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <istream>
#include <memory>
#include <mutex>
#include <string>

namespace sr::console {

inline constexpr std::size_t kMaxLineBytes = 64 * 1024;
inline constexpr const char* kTooLongReply = "error: line too long (at most 65536 bytes)";

/// What a read got.
enum class ReadResult {
    Line,     ///< `line` holds one line, without its newline
    TooLong,  ///< a line over kMaxLineBytes, skipped to its newline
    End,      ///< end of input: nothing more will come
};

class LineReader {
public:
    explicit LineReader(std::istream& in) : in_(in) {}
    ReadResult next(std::string& line);

private:
    std::istream& in_;
};

class BackgroundLineReader {
public:
    static constexpr std::size_t kMaxQueuedLines = 64;

    /// Starts reading `in`, which must live as long as the process (std::cin).
    explicit BackgroundLineReader(std::istream& in);
    /// Leaves the thread behind: it may sit in a blocking read until input
    /// ends, and it shares the queue, so nothing it touches goes away.
    ~BackgroundLineReader();
    BackgroundLineReader(const BackgroundLineReader&) = delete;
    BackgroundLineReader& operator=(const BackgroundLineReader&) = delete;

    /// The next read, if one is waiting: a Line, a TooLong, or End once the
    /// input has ended and every line before it was taken. Never blocks.
    bool poll(ReadResult& result, std::string& line);

private:
    struct Entry {
        ReadResult result;
        std::string line;
    };
    struct Queue {
        std::mutex mutex;
        std::condition_variable roomFreed;
        std::deque<Entry> entries;
        bool abandoned = false;  ///< nobody polls any more: the thread stops at its next line
    };
    std::shared_ptr<Queue> queue_;
};

}  // namespace sr::console

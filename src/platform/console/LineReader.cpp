/*
 * Reads console input line by line, either directly or through a detached thread that passes
 * results to a polling caller. The thread and the polling object share ownership of a bounded
 * queue, guarded by its mutex, so either may outlive the other.
 */
#include "platform/console/LineReader.h"

#include <thread>

namespace sr::console {

ReadResult LineReader::next(std::string& line) {
    line.clear();
    bool any = false;
    bool tooLong = false;
    // Reading the stream buffer directly bypasses the stream's own state, which is why the
    // end-of-file bit is set by hand below.
    std::streambuf* buf = in_.rdbuf();
    for (int ch = buf->sbumpc(); ch != std::char_traits<char>::eof(); ch = buf->sbumpc()) {
        any = true;
        if (ch == '\n') break;
        if (line.size() < kMaxLineBytes) line.push_back(static_cast<char>(ch));
        else tooLong = true;
    }
    // Only a read that got no byte at all is the end: a last line without a newline is still
    // returned, and the next call reports End.
    if (!any) {
        in_.setstate(std::ios::eofbit);
        return ReadResult::End;
    }
    if (tooLong) {
        line.clear();
        return ReadResult::TooLong;
    }
    return ReadResult::Line;
}

BackgroundLineReader::BackgroundLineReader(std::istream& in) : queue_(std::make_shared<Queue>()) {
    std::thread([queue = queue_, &in] {
        LineReader reader(in);
        std::string line;
        for (;;) {
            const ReadResult r = reader.next(line);
            // The lock is taken after the blocking read, so poll is not held up while input is
            // idle.
            std::unique_lock lock(queue->mutex);
            queue->roomFreed.wait(lock, [&] { return queue->abandoned || queue->entries.size() < kMaxQueuedLines; });
            if (queue->abandoned) return;
            queue->entries.push_back({r, r == ReadResult::Line ? std::move(line) : std::string()});
            if (r == ReadResult::End) return;
        }
    }).detach();  // may block in a read until input ends; never joined
}

BackgroundLineReader::~BackgroundLineReader() {
    {
        std::lock_guard lock(queue_->mutex);
        // Set under the lock, so a thread about to wait for room cannot miss both the flag and the
        // wake-up.
        queue_->abandoned = true;
        queue_->entries.clear();
    }
    queue_->roomFreed.notify_all();
}

bool BackgroundLineReader::poll(ReadResult& result, std::string& line) {
    std::lock_guard lock(queue_->mutex);
    if (queue_->entries.empty()) return false;
    Entry& e = queue_->entries.front();
    result = e.result;
    // The text is moved out before pop_front destroys the entry that e refers to.
    line = std::move(e.line);
    queue_->entries.pop_front();
    queue_->roomFreed.notify_one();
    return true;
}

}  // namespace sr::console

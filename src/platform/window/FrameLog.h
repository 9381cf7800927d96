#pragma once
// FrameLog: one line per window frame, "<milliseconds> <scene>", written as
// the frame ends, so a stall shows up in the file even if the game is then
// ended from outside. Made to be read by eye or by a script (max, p99).

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace sr::window {

class FrameLog {
public:
    FrameLog() = default;
    ~FrameLog() { close(); }
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    /// Starts a new log at `path` (truncating it); false when it cannot be written.
    bool open(const std::filesystem::path& path);
    void close();
    bool isOpen() const { return file_ != nullptr; }

    /// Appends one frame. Line-buffered: the line is in the file when this returns.
    void record(double milliseconds, std::string_view scene);

private:
    std::FILE* file_ = nullptr;
};

}  // namespace sr::window

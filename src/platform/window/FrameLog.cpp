#include "platform/window/FrameLog.h"

#include <string>

namespace sr::window {

bool FrameLog::open(const std::filesystem::path& path) {
    close();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) return false;
    // Each line reaches the kernel as it is written: a frame that never ends
    // still leaves every frame before it in the file.
    std::setvbuf(file_, nullptr, _IOLBF, 256);
    return true;
}

void FrameLog::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void FrameLog::record(double milliseconds, std::string_view scene) {
    if (!file_) return;
    const std::string name(scene.empty() ? std::string_view("-") : scene);
    std::fprintf(file_, "%.2f %s\n", milliseconds, name.c_str());
}

}  // namespace sr::window

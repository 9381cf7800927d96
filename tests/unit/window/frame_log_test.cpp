// The frame log: one "<ms> <scene>" line per frame, in the file as soon as
// it is recorded (a stuck or killed game still leaves every earlier frame).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "platform/window/FrameLog.h"

TEST(FrameLog, WritesALinePerFrameAtOnce) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / ("frame_log_" + std::to_string(::getpid()));
    sr::window::FrameLog log;
    ASSERT_TRUE(log.open(path));
    log.record(16.666, "MainScene");
    log.record(104.5, "");
    std::ifstream in(path);  // read while the log is still open
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "16.67 MainScene\n104.50 -\n");
    log.close();
    std::filesystem::remove(path);
    EXPECT_FALSE(log.open("/nonexistent-dir/frames.log"));
    log.record(1.0, "MainScene");  // a log that failed to open writes nothing and does not crash
}

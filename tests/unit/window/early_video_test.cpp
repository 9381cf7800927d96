// EarlyVideo changes the environment only while video starts: a compose
// file the player chose stands, and one that was not set is unset again
// afterwards (nothing started later, such as a browser opened for a link,
// may inherit the empty compose table), whether or not video could start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/window/EarlyVideo.h"

namespace {

std::optional<std::string> composeFile() {
    const char* value = std::getenv("XCOMPOSEFILE");
    return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

TEST(EarlyVideo, LeavesTheEnvironmentAsItFoundIt) {
    struct Case {
        std::optional<std::string> before;
        bool wanted;
    };
    for (const Case& c : {Case{std::nullopt, true}, Case{"/home/player/.XCompose", true}, Case{std::nullopt, false}}) {
        if (c.before) ::setenv("XCOMPOSEFILE", c.before->c_str(), 1);
        else ::unsetenv("XCOMPOSEFILE");
        {
            sr::window::EarlyVideo video(c.wanted);
            EXPECT_EQ(composeFile(), c.before) << "while held";
            if (!c.wanted) {
                EXPECT_FALSE(video.started());
            }
        }
        EXPECT_EQ(composeFile(), c.before) << "after";
    }
    ::unsetenv("XCOMPOSEFILE");
}

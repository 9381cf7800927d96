// The quit watchdog ends a process whose loop is stuck after a quit request,
// and still hands the signal to the handler that was there before (SDL's).
// Each case runs in a forked child that arms the watchdog and then hangs.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/window/QuitWatchdog.h"

namespace {

int g_chainedWrite = -1;

void previousHandler(int) {
    const char byte = 'p';
    [[maybe_unused]] ssize_t n = ::write(g_chainedWrite, &byte, 1);
}

struct Case {
    const char* name;
    int signal;  // 0: the loop's own request
};

class QuitWatchdogEnds : public ::testing::TestWithParam<Case> {};

TEST_P(QuitWatchdogEnds, AStuckProcessCleanlyAndChainsTheSignal) {
    const Case c = GetParam();
    int chained[2];
    ASSERT_EQ(::pipe(chained), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(chained[0]);
        g_chainedWrite = chained[1];
        std::signal(SIGTERM, previousHandler);
        std::signal(SIGINT, previousHandler);
        sr::window::QuitWatchdog::arm(0.2);
        if (c.signal) ::raise(c.signal);
        else sr::window::QuitWatchdog::requested();
        if (c.signal && !sr::window::QuitWatchdog::signalled()) ::_exit(3);
        std::this_thread::sleep_for(std::chrono::seconds(30));  // the stuck frame
        ::_exit(4);
    }
    ::close(chained[1]);
    // Generous: this checks that the process ends, not how fast.
    int status = 0;
    pid_t done = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((done = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (done == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << c.name << ": the watchdog did not end the stuck process";
    }
    ASSERT_TRUE(WIFEXITED(status)) << c.name;
    EXPECT_EQ(WEXITSTATUS(status), 0) << c.name;
    char byte = 0;
    const bool heard = ::read(chained[0], &byte, 1) == 1;
    ::close(chained[0]);
    EXPECT_EQ(heard, c.signal != 0) << c.name << ": the earlier handler hears the signal (and only a signal)";
}

INSTANTIATE_TEST_SUITE_P(Requests, QuitWatchdogEnds,
                         ::testing::Values(Case{"SIGTERM", SIGTERM}, Case{"SIGINT", SIGINT}, Case{"window close", 0}),
                         [](const auto& info) { return std::string(info.param.signal == SIGTERM ? "Sigterm"
                                                                   : info.param.signal == SIGINT ? "Sigint"
                                                                                                 : "WindowClose"); });

}  // namespace

// The console's one line reader: the same limit and the same end for a
// script, a pipe and the window's stdin thread.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/console/LineReader.h"

using namespace sr::console;

namespace {

struct Read {
    ReadResult result;
    std::string line;
    bool operator==(const Read&) const = default;
};

std::string over(std::size_t extra) { return std::string(kMaxLineBytes + extra, 'x'); }

const std::string kInput = "scene\n" + std::string(kMaxLineBytes, 'a') + "\n" + over(1) + "\nafter long\n" + over(300000) +
                           "\n\nlast without newline";
const std::vector<Read> kExpected = {
    {ReadResult::Line, "scene"},
    {ReadResult::Line, std::string(kMaxLineBytes, 'a')},  // exactly at the cap: still a line
    {ReadResult::TooLong, ""},
    {ReadResult::Line, "after long"},
    {ReadResult::TooLong, ""},
    {ReadResult::Line, ""},
    {ReadResult::Line, "last without newline"},
    {ReadResult::End, ""},
};

TEST(LineReader, CapsEachLineAndEndsAtEndOfInput) {
    std::istringstream in(kInput);
    LineReader reader(in);
    std::vector<Read> got;
    std::string line;
    for (;;) {
        ReadResult r = reader.next(line);
        got.push_back({r, r == ReadResult::Line ? line : ""});
        if (r == ReadResult::End) break;
        ASSERT_LE(line.size(), kMaxLineBytes);
        ASSERT_LT(got.size(), kExpected.size() + 1);
    }
    EXPECT_EQ(got, kExpected);
    EXPECT_EQ(reader.next(line), ReadResult::End);  // and stays ended
}

TEST(BackgroundLineReader, GivesTheSameReadsInOrderThenEnd) {
    static std::istringstream in(kInput);  // read by a thread that is never joined
    BackgroundLineReader reader(in);
    std::vector<Read> got;
    ReadResult r;
    std::string line;
    while (got.empty() || got.back().result != ReadResult::End) {
        if (reader.poll(r, line)) got.push_back({r, r == ReadResult::Line ? line : ""});
        else std::this_thread::yield();
    }
    EXPECT_EQ(got, kExpected);
    EXPECT_FALSE(reader.poll(r, line));
}

}  // namespace

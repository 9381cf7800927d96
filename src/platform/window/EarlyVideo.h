#pragma once
// EarlyVideo: SDL's video subsystem started at the top of a windowed run,
// before the game starts any thread, and held until the run ends.
//
// Why so early: SDL opens the X input method when video starts, and libX11
// then reads the locale's whole compose table (en_US.UTF-8: 5,700 lines,
// read a character at a time: 15-20 ms of the main thread before the
// first menu frame). The game reads keys and never takes typed text, so it
// has no use for compose sequences: while video starts, XCOMPOSEFILE names
// an empty file unless the player set one. The variable is put back at
// once; doing that while no other thread runs is what makes changing the
// environment safe, and nothing started later (a link opened in the
// browser) sees it. Key presses arrive as before: SDL reports dead keys
// whether or not a compose table holds them.
//
// The window's GlContext starts and stops video again on top of this hold
// (SDL counts them), so whether or not the early start worked, opening the
// window behaves as it always did.

namespace sr::window {

class EarlyVideo {
public:
    /// Starts video when `wanted` (a windowed run); otherwise does nothing.
    explicit EarlyVideo(bool wanted);
    ~EarlyVideo();
    EarlyVideo(const EarlyVideo&) = delete;
    EarlyVideo& operator=(const EarlyVideo&) = delete;

    bool started() const { return started_; }

private:
    bool started_ = false;
};

}  // namespace sr::window

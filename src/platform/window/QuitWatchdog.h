#pragma once
// QuitWatchdog: a quit the player asks for (window close, SIGTERM, SIGINT)
// ends the process within a second, however long the frame in progress or
// the shutdown takes.
//
// SDL turns SIGTERM and SIGINT into a quit event that the window loop only
// sees at its next event pump, so a frame stuck in the GL driver would hold
// the quit back for as long as it lasts. The watchdog hears the signal
// itself (a handler in front of SDL's, which still queues the event) and,
// if the process is still alive `grace` seconds after the request, ends it
// with _exit(0). That is safe because nothing the game keeps lives only in
// memory: every progress write is durable when it returns (the settings
// store syncs its log before answering), so skipping the orderly shutdown
// loses nothing; the next start reads the store's log as it would after a
// power cut.

namespace sr::window {

class QuitWatchdog {
public:
    /// Installs the SIGTERM and SIGINT handlers (chained to the ones already
    /// there, SDL's: call after SDL has started) and the watch thread. Once only.
    static void arm(double graceSeconds = 0.75);
    /// A quit the loop has seen itself (window close, console `quit`): the
    /// shutdown that follows gets the same grace.
    static void requested();
    /// True once SIGTERM or SIGINT arrived (whatever became of SDL's event).
    static bool signalled();
};

}  // namespace sr::window

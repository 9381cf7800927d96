#pragma once
// Threads: whether this build can start threads at all.
//
// Every desktop build can. The browser page that a host serves without
// cross-origin isolation has no shared memory, so its build has no threads
// (docs/web.md): there a job meant for a worker runs on the main thread,
// either at once or when its result is first asked for.

#include <future>

namespace sr {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

/// The launch policy of a job meant for a worker: a thread of its own where
/// threads exist, else deferred to the first caller of its result.
inline constexpr std::launch kWorkerLaunch = kThreadsAvailable ? std::launch::async : std::launch::deferred;

}  // namespace sr

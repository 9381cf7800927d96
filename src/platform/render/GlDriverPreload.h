#pragma once
// preloadGlDriver: maps the GL driver's code while the game does other
// start-up work. Loading Mesa's driver (one shared module for every Mesa
// driver, llvmpipe's code generator libLLVM with it) is tens of
// milliseconds of mapping and symbol binding, which the window's context
// creation would otherwise pay on the main thread just before the first
// menu frame. A worker thread loads it as early as `main`; `GlContext::open`
// waits for that worker before it makes the context, so the driver's own
// loading finds the module already there and nothing is done twice.
//
// While the worker loads, no other thread can start: the dynamic loader
// holds the lock a new thread's set-up needs for the whole load, so the
// first thread the game starts meanwhile (the clips' warm-up) waits for the
// rest of it. What the main thread does before that (the progress store's
// opening) is what the worker gains; starting it before video instead gains
// nothing, as video's start waits for the loader too.
//
// Only a display run wants it (headless runs open GL only for a screenshot).
// Nothing is preloaded when the user points Mesa at other drivers
// (LIBGL_DRIVERS_PATH) or when the NVIDIA GL library is installed (Mesa's
// module would then be loaded for nothing).

namespace sr::render {

/// Starts loading the driver on a worker thread; at most once a process.
void preloadGlDriver();
/// Waits for that worker, if one was started (GlContext::open calls it).
void awaitGlDriverPreload();

}  // namespace sr::render

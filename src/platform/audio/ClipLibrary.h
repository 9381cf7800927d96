#pragma once
// ClipLibrary: every clip of the game, found by name.
//
// `ClipLibrary::standard()` is the process-wide library of the synthesized
// clips (ClipNames.h). Creating it costs microseconds: each clip knows its
// name and length at once and makes its samples on first use. The windowed
// game warms it on worker threads at start-up (`startWarming`) so the music
// is ready by the time the menu wants it; the headless game never touches the
// samples at all.

#include <cstddef>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace sr {

class ClipLibrary {
public:
    ClipLibrary() = default;
    ~ClipLibrary();  ///< waits for a running warm-up
    ClipLibrary(const ClipLibrary&) = delete;
    ClipLibrary& operator=(const ClipLibrary&) = delete;

    /// The game's synthesized clips (built on first call; thread-safe).
    static ClipLibrary& standard();
    /// A fresh library of the same clips, none made yet (benchmarks, tools).
    static std::unique_ptr<ClipLibrary> createStandard();

    /// Adds a clip; a clip of the same name is replaced. Not while warming.
    void add(ClipRef clip);
    /// The clip of that exact name, or null.
    ClipRef find(std::string_view name) const;
    const std::vector<ClipRef>& all() const { return clips_; }
    std::vector<std::string_view> names() const;

    /// Synthesizes every clip now, on this thread. Returns how many were made.
    std::size_t warmAll();
    /// Starts synthesizing every clip on two worker threads, the biggest
    /// clips (the music, the ambience) first. A clip asked for meanwhile is
    /// made by whichever thread gets to it first. No-op if already started,
    /// and in a build without threads (each clip is made when first used).
    void startWarming();
    /// Waits for the worker started by startWarming (if any).
    void finishWarming();

private:
    struct StandardClips {};
    explicit ClipLibrary(StandardClips);

    std::vector<ClipRef> clips_;
    std::vector<std::thread> warmers_;
};

}  // namespace sr

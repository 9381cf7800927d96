#pragma once
// ScreenshotFile: where `screenshot FILE` may put its PNG. A script can come
// from anyone, so a screenshot never writes over what is already there
// unless asked: it makes a new regular file (never through a link, never
// into a folder that is not there), and replaces an existing one only with
// `--replace`, and even then only a plain regular file. A bare file name goes
// into the game's own screenshots folder (<data-dir>/screenshots), where an
// earlier screenshot of that name is replaced.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sr::app {

struct ScreenshotTarget {
    std::filesystem::path path;
    bool mayReplace = false;  ///< an existing regular file there is written over
};

/// Where FILE goes, or why it may not be written: a NUL byte or a `..` in
/// it is refused; a bare name lands in `screenshotsFolder`.
std::variant<ScreenshotTarget, std::string> screenshotTarget(const std::string& file, bool replaceFlag,
                                                             const std::filesystem::path& screenshotsFolder);

/// Writes `bytes` to the target: a new file (exclusive create, no link
/// followed), or over an existing regular file when the target may replace
/// it. Returns why not; on a failed write nothing new is left behind.
std::optional<std::string> writeScreenshotFile(const ScreenshotTarget& target, const std::vector<std::uint8_t>& bytes);

}  // namespace sr::app

#pragma once
// ScreenshotFile: where `screenshot FILE` may put its PNG. A script can come
// from anyone, so a screenshot never writes over what is already there
// unless asked: it makes a new regular file (never into a folder that is not
// there), and replaces an existing one only with `--replace`, and even then
// only a plain regular file. No link is followed, in the file's name or in a
// folder on the way, except a link to a folder of the player's own (theirs,
// inside their home), and through that only into a new file. A bare file
// name goes into the game's own screenshots folder (<data-dir>/screenshots),
// always as a new file: that folder may be a link to the player's pictures.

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

/// The file a screenshot goes into, opened before the frame is drawn so a
/// refused path costs no rendering: a new file (exclusive create, no link
/// followed), or an existing regular file when the target may replace it.
/// A new file that never gets its bytes is removed again.
class ScreenshotFile {
public:
    /// Opens the target, or says why not.
    static std::variant<ScreenshotFile, std::string> open(const ScreenshotTarget& target);
    ScreenshotFile(ScreenshotFile&& other) noexcept;
    ScreenshotFile& operator=(ScreenshotFile&&) = delete;
    ScreenshotFile(const ScreenshotFile&) = delete;
    ~ScreenshotFile();

    /// Writes the PNG and closes the file; why not, if it fails.
    std::optional<std::string> write(const std::vector<std::uint8_t>& bytes);

private:
    ScreenshotFile(std::filesystem::path path, int folder, std::string name, int fd, bool created)
        : path_(std::move(path)), folder_(folder), name_(std::move(name)), fd_(fd), created_(created) {}
    std::filesystem::path path_;
    int folder_ = -1;   ///< the folder it was opened in (removal of an unwritten new file)
    std::string name_;  ///< its name there
    int fd_ = -1;
    bool created_ = false;  ///< made by us: removed unless written
};

/// Opens and writes in one step (for callers that already hold the bytes).
std::optional<std::string> writeScreenshotFile(const ScreenshotTarget& target, const std::vector<std::uint8_t>& bytes);

}  // namespace sr::app

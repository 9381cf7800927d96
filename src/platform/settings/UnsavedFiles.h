#pragma once
// UnsavedFiles: the small files beside the progress store (options.json)
// that hold changes the disk refused. Their stores report here each time a
// save fails or gets through, so the main menu's "progress cannot be saved"
// line and the app's exit check see them without knowing those stores.
//
// Main thread only.

#include <string>
#include <string_view>

namespace sr::settings {

struct UnsavedFiles {
    /// `file` ("options.json") holds changes that are not on disk, because of `cause`.
    static void noteUnsaved(std::string_view file, std::string_view cause);
    /// `file` is on disk as the game holds it.
    static void noteSaved(std::string_view file);
    static bool any();
    /// "options.json (No space left on device)", several joined with ", "; empty when none.
    static std::string describe();
};

}  // namespace sr::settings

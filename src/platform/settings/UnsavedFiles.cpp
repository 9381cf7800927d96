/*
 * Keeps one process-wide map from file name to failure cause, which the note calls edit and the
 * queries read.
 */
#include "platform/settings/UnsavedFiles.h"

#include <map>

namespace sr::settings {
namespace {

std::map<std::string, std::string, std::less<>>& unsaved() {
    static auto* files = new std::map<std::string, std::string, std::less<>>();  // read until the process ends
    return *files;
}

}  // namespace

void UnsavedFiles::noteUnsaved(std::string_view file, std::string_view cause) {
    // A repeated failure replaces the earlier cause, so a file is listed once.
    unsaved().insert_or_assign(std::string(file), std::string(cause));
}

void UnsavedFiles::noteSaved(std::string_view file) {
    if (auto it = unsaved().find(file); it != unsaved().end()) unsaved().erase(it);
}

bool UnsavedFiles::any() { return !unsaved().empty(); }

std::string UnsavedFiles::describe() {
    std::string out;
    // Map order sorts the files by name, whichever failed first.
    for (const auto& [file, cause] : unsaved()) {
        if (!out.empty()) out += ", ";
        out += file + " (" + cause + ")";
    }
    return out;
}

}  // namespace sr::settings

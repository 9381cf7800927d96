#include "SettingsTestSupport.h"

#include <stdlib.h>

#include <system_error>

namespace sr::testing {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sr-settings-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
}

}  // namespace sr::testing

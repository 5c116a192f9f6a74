/*
 * Gathers the candidate places from the process, then picks one by fixed precedence. The choice
 * depends only on the places passed in and on one existence check, and the final path is returned
 * whether or not a file is there.
 */
#include "selftest/ReferenceListLookup.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "selftest/SourceFolder.h"

namespace selftest {

namespace fs = std::filesystem;

std::string findReferenceList(const ReferenceListPlaces& places) {
    if (!places.option.empty()) return places.option;
    if (!places.environment.empty()) return places.environment;
    if (!places.executableDir.empty()) {
        const fs::path installed =
            fs::path(places.executableDir) / "../share/varnel-oled-lab/V2-REFERENCE-SHA256SUMS";
        // An error while looking counts as not installed and falls through to the source tree.
        std::error_code ignored;
        if (fs::exists(installed, ignored)) return installed.lexically_normal().string();
    }
    return (fs::path(places.sourceDir) / "simulator/V2-REFERENCE-SHA256SUMS").string();
}

ReferenceListPlaces referenceListPlaces(const std::string& option) {
    const char* environment = std::getenv(referenceListVariable);
    std::error_code unknown;
    const fs::path executable = fs::read_symlink("/proc/self/exe", unknown);
    // An unset variable becomes "", and so is passed over just like one set to nothing.
    return {option, environment ? environment : "", unknown ? "" : executable.parent_path().string(),
            sourceFolder()};
}

}  // namespace selftest

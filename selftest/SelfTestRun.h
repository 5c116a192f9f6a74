#pragma once

#include "selftest/FixtureFiles.h"
#include "selftest/ReferenceList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace selftest {

// The fixtures of one scenario group, in the order they were produced (for the gallery page).
struct GalleryGroup {
    std::string title;
    std::vector<std::string> fixtures;
};

// What every scenario of one run shares: where fixtures go, compare or bless, and what was produced.
struct SelfTestRun {
    SelfTestRun(std::string outputDir, bool bless, std::string referenceList)
        : outputDir(std::move(outputDir)), bless(bless), referenceList(std::move(referenceList)) {}

    std::string outputDir;
    bool bless = false;
    std::string referenceList;                // its path
    std::optional<ReferenceList> references;  // compare: the list as read at the start
    std::string blessedLines;                 // bless: the new list, written only when the run passed
    uint32_t images = 0;
    std::vector<GalleryGroup> gallery;
    FixtureFiles files;                       // each fixture's frame file and PNG

    // Fixtures produced from now on belong to this group.
    void beginGroup(const char* title) { gallery.push_back({title, {}}); }
};

}  // namespace selftest

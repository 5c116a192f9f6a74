#pragma once

#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "explore/AtlasFiles.h"

class Simulator;

// Code coverage for the UI: which of an atlas's screens, and which of its moves from one screen
// to another, a suite's scenarios showed (--run ... --coverage ATLAS_DIR).
namespace explore {

class Coverage {
public:
    explicit Coverage(StoredAtlas atlas);

    // The device as a step left it, or as a file starts: its screen, and the transition from the
    // screen the step before showed. The device is left as it was.
    void visit(Simulator& device, bool starting);

    size_t screens() const { return atlas_.screens.size(); }
    size_t transitions() const { return pairs_.size(); }
    size_t screensVisited() const { return screensSeen_.size(); }
    size_t transitionsVisited() const { return pairsSeen_.size(); }

    // "coverage: 3 of 57 screens (5.3%), 2 of 120 transitions (1.7%) of the atlas in DIR"
    std::string summary(const std::string& atlasFolder) const;
    // coverage.html in outputFolder: the figures and every screen and transition the suite never
    // showed, with the atlas's pictures and paths. The reason when it cannot be written.
    std::optional<std::string> writePage(const std::string& outputFolder, const std::string& atlasFolder) const;

private:
    StoredAtlas atlas_;
    std::map<std::string, int> byKey_;
    std::set<std::pair<int, int>> pairs_;  // the atlas's moves from one screen to another
    std::set<int> screensSeen_;
    std::set<std::pair<int, int>> pairsSeen_;
    std::optional<int> previous_;
};

}  // namespace explore

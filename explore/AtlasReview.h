#pragma once

#include <optional>
#include <string>
#include <vector>

#include "explore/AtlasFiles.h"

// What a change did, atlas against atlas. A screen is the same screen in both when the same
// path reaches it: its picture may have changed; a path only one atlas has is a new or a vanished
// screen; a move that leads elsewhere from the same screen is a changed transition.
namespace explore {

struct ScreenChange {
    int before = 0;  // index in the old atlas
    int after = 0;   // and in the new one
    int pixels = 0;  // 0 when only the queries differ
};

struct Review {
    std::vector<ScreenChange> changed;
    std::vector<int> added;      // new atlas indices
    std::vector<int> vanished;   // old atlas indices
    std::vector<std::string> transitions;  // "- 012-timezone --key: enter--> 013-timezone" / "+ ..."
    // Why some changes may be the comparison's rather than the build's (another start, depth, a
    // partial atlas); empty when both were made alike.
    std::vector<std::string> caveats;
    bool anyChange() const { return !changed.empty() || !added.empty() || !vanished.empty() || !transitions.empty(); }
    std::string summaryLine() const;
};

Review reviewChanges(const StoredAtlas& before, const StoredAtlas& after);

// review.html (old, new and difference pictures of every changed screen, the new and vanished
// ones, the transitions) and summary.md (the counts and small pictures, for a pull request) in
// folder, their pictures in folder/review/.
std::optional<std::string> writeReview(const std::string& folder, const std::string& oldFolder,
                                       const StoredAtlas& before, const StoredAtlas& after, const Review& review);

}  // namespace explore

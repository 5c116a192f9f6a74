#pragma once

#include <optional>
#include <string>
#include <vector>

#include "explore/Explorer.h"

// The atlas for people: index.html (every screen's picture, grouped by screen and page, with its
// path, queries and flags) and graph.svg (screens as nodes, moves as edges), both static files
// that open from the folder without a server.
namespace explore {

// Writes index.html and graph.svg into folder, beside the files of writeAtlasFiles.
std::optional<std::string> writeAtlasPages(const std::string& folder, const Atlas& atlas);

// What --check fails on, one line each: a screen with text that leaves the panel, a dead end.
std::vector<std::string> checkFindings(const Atlas& atlas);

// The group a screen is shown in: the lock phase, the splash, the preview or the home page.
std::string screenGroup(const Queries& queries);

}  // namespace explore

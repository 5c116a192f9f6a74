#pragma once

#include <string>

// The page's mesh map names its nodes by the window's rule (mesh/LabelPlacement): it hands the
// marks and the names' sizes as text and takes back each name's box.
// request: "width height gap" on the first line, then a line per node "left top width height
// nameWidth nameHeight rank" (pixels, the mark's box first). Answer: a line per node, "left top"
// of its name's box, or "-" for a name that found no room (the page shows it on hover).
std::string placeMapLabels(const std::string& request);

#pragma once

#include <cstdio>
#include <string>
#include <vector>

// --explore [FILE] [--depth N] [--budget 60s] [--out DIR] [--jobs N] [--compare OLD_DIR] [--check]: the atlas
// of every screen the device reaches, its pages, and what changed against an older atlas.
namespace explore {

// The exit status: 0 done (no change, nothing found by --check), 1 changes (--compare) or
// findings (--check), 2 bad arguments or files that cannot be written.
int exploreCommand(const std::vector<std::string>& arguments, FILE* out);

}  // namespace explore

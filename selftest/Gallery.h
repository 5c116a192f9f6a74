#pragma once

#include "selftest/SelfTestRun.h"

#include <string>
#include <vector>

namespace selftest {

// index.html in the output directory: every fixture's PNG with its name, in run order, under
// the heading of its scenario group. False when the page cannot be written.
bool writeGallery(const std::string& outputDir, const std::vector<GalleryGroup>& gallery);

}  // namespace selftest

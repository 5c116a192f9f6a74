#pragma once

#include "selftest/SelfTestRun.h"

#include <string>
#include <vector>

namespace selftest {

// The index.html page of the output directory: every fixture's PNG with its name, in run order,
// under the heading of its scenario group.
std::string galleryPage(const std::vector<GalleryGroup>& gallery);

}  // namespace selftest

#pragma once

namespace selftest {

// The source tree this program was built from. It lives in a file of its own, the only one compiled
// with the path, so that a clone in another folder finds every other file in the compiler cache.
const char* sourceFolder();

}  // namespace selftest

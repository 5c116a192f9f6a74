#pragma once

#include <string>

namespace selftest {

// The headless self-test: every scenario group in order, fixtures into outputDir, frame sums
// compared with (or, when bless is set, written to) the reference list at referenceList.
// Returns 0 when everything passed, 1 at the first failure (reported on standard error).
int runKibbus2Tests(const std::string& outputDir, bool bless, const std::string& referenceList);

// The entry the command line calls; forwards to runKibbus2Tests.
int runTests(const std::string& outputDir, bool bless, const std::string& referenceList);

}  // namespace selftest

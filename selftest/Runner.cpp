#include "selftest/SelfTest.h"

#include "selftest/Expect.h"
#include "selftest/Gallery.h"
#include "selftest/ReferenceList.h"
#include "selftest/Scenarios.h"
#include "selftest/SelfTestRun.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

namespace selftest {

namespace {

using ScenarioStep = void (*)(SelfTestRun&);

constexpr ScenarioStep scenarioSteps[] = {
    textRowsAndHeldButton,       // groups 1, 2
    quickTxOnTestBackend,        // groups 3 to 6
    menuClicksAndSound,          // groups 7 to 9
    classicLock,                 // groups 10, 11
    homePagesAndGpsCourse,       // groups 12, 13
    noiseFixtures,               // group 14
    quickTxMenusAndPresets,      // groups 15, 16
    quickTxOnSimulator,          // groups 17 to 21
    lockedConfirmationAndReset,  // group 22
};

constexpr const char resultsLine[] =
    "PASS: 16 Kibbus lock/unlock, three-click/debounce/hold/rollover, RX during lock, no unintended TX, "
    "profile-specific channels and exact messages, no invented bot commands, verified mapping, local "
    "acceptance/failure, safe reply correlation, bounded multipart/scroll, timeout/no retry, GNSS "
    "moving/stale/stationary, full framebuffer. Physical hardware UNTESTED.\n";

bool writeResults(const std::string& outputDir) {
    std::ofstream results(std::filesystem::path(outputDir) / "TEST-RESULTS.txt", std::ios::binary | std::ios::trunc);
    results << resultsLine;
    results.close();
    return !results.fail();
}

}  // namespace

int runKibbus2Tests(const std::string& outputDir, bool bless, const std::string& referenceList) {
    SelfTestRun run{outputDir, bless, referenceList, 0, {}};
    try {
        // A bless run that cannot write the list must not pass without one.
        if (bless && !clearReferenceList(referenceList)) fail("Cannot write reference list: " + referenceList);
        for (ScenarioStep step : scenarioSteps) step(run);
        if (!writeGallery(outputDir, run.gallery)) fail("Cannot write index.html in " + outputDir);
        // A results file that cannot be written would leave an earlier run's PASS standing.
        if (!writeResults(outputDir)) fail("Cannot write TEST-RESULTS.txt in " + outputDir);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "FAIL KIBBUS 2: %s\n", failure.what());
        return 1;
    }
    std::printf("PASS: %u Kibbus 2.0 screenshot/pixel fixtures; lock, Quick TX, RX, GPS; hardware UNTESTED\n",
                static_cast<unsigned>(run.images));
    return 0;
}

int runTests(const std::string& outputDir, bool bless, const std::string& referenceList) {
    return runKibbus2Tests(outputDir, bless, referenceList);
}

}  // namespace selftest

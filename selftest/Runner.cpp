#include "selftest/SelfTest.h"

#include "image/AtomicFile.h"
#include "image/PendingFiles.h"
#include "selftest/Expect.h"
#include "selftest/Gallery.h"
#include "selftest/ReferenceList.h"
#include "selftest/Scenarios.h"
#include "selftest/SelfTestRun.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <unistd.h>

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

constexpr const char resultsName[] = "TEST-RESULTS.txt";
constexpr const char galleryName[] = "index.html";

// A folder that still shows an earlier run's PASS would speak for this run, which may fail.
void removeEarlierResults(const std::string& outputDir) {
    for (const char* name : {resultsName, galleryName}) {
        const std::string file = (std::filesystem::path(outputDir) / name).string();
        // Nothing there, no such folder yet, or a folder by that name (the final write then fails).
        if (unlink(file.c_str()) != 0 && errno != ENOENT && errno != ENOTDIR && errno != EISDIR) {
            fail("Cannot remove the earlier " + file + ": " + std::strerror(errno));
        }
    }
}

// Written complete but not yet in place; commit() puts it there.
void prepare(AtomicFile& file, const std::string& path, const std::string& text) {
    if (!file.write(text.data(), text.size())) failWrite(path, file.failure());
}

void commit(AtomicFile& file, const std::string& path) {
    if (!file.commit()) failWrite(path, file.failure());
}

}  // namespace

int runKibbus2Tests(const std::string& outputDir, bool bless, const std::string& referenceList) {
    removePendingFilesOnInterrupt();
    SelfTestRun run(outputDir, bless, referenceList);
    try {
        removeEarlierResults(outputDir);
        // A bless opens its new list beside the old one now, so an unwritable place fails before
        // the run, and replaces the old list only after everything passed.
        std::optional<AtomicFile> newList;
        if (bless) {
            newList.emplace(referenceList);
            if (!newList->ok()) failWrite(referenceList, newList->failure());
        } else {
            run.references.emplace(referenceList);
        }
        for (ScenarioStep step : scenarioSteps) step(run);
        run.files.finish();

        const std::filesystem::path folder(outputDir);
        const std::string galleryPath = (folder / galleryName).string();
        const std::string resultsPath = (folder / resultsName).string();
        AtomicFile gallery(galleryPath, Durability::Regenerated);
        AtomicFile results(resultsPath, Durability::Regenerated);
        prepare(gallery, galleryPath, galleryPage(run.gallery));
        prepare(results, resultsPath, resultsLine);
        if (newList) prepare(*newList, referenceList, run.blessedLines);
        commit(gallery, galleryPath);
        commit(results, resultsPath);
        if (newList && !newList->commit()) {
            unlink(resultsPath.c_str());  // that PASS was not earned: the new list did not land
            failWrite(referenceList, newList->failure());
        }
    } catch (const std::exception& failure) {
        // A fixture file still being written may have failed before this did; that one comes first.
        std::string message = failure.what();
        try {
            run.files.finish();
        } catch (const std::exception& earlier) {
            message = earlier.what();
        }
        std::fprintf(stderr, "FAIL KIBBUS 2: %s\n", message.c_str());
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

#include "explore/Coverage.h"
#include "explore/ExploreCommand.h"
#include "image/AtomicFile.h"
#include "image/PendingFiles.h"
#include "runner/MergeCommand.h"
#include "runner/RunCommand.h"
#include "runner/RunManifest.h"
#include "runner/ScenarioRun.h"
#include "selftest/ReferenceListLookup.h"
#include "selftest/SelfTest.h"

// The window's entry points are declared in every build; a build without the window never calls them.
#include "desktop/DesktopApp.h"
#include "desktop/LiveDesktop.h"
#include "desktop/live/ScenarioWatch.h"

#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The first three lines of --help never change; every later mode adds the one line of its row.
constexpr const char helpHeader[] =
    "Kibbus Simulator \u2014 DEMO ONLY\n"
    "Arrows: joystick; Enter: select; Escape: back; Ctrl+R: reset.\n";
constexpr const char firstModesLine[] = "--self-test [output] | --bless [output] | --layout-screenshots";

constexpr const char defaultOutputDir[] = "build/screenshots";
constexpr int usageError = 2;

// What a mode receives after its own name.
struct Invocation {
    std::vector<std::string> operands;  // the arguments that are not options, in order
    std::string optionValue;            // the value of the row's option, empty when not given
    bool flagGiven = false;             // the row's flag was given
    char* programPath;                  // argv[0], for the window
};

using ModeHandler = int (*)(const Invocation&);

// One row per mode. A mode takes up to maxOperands plain arguments and, if valueOption is set,
// that option with one value anywhere after its name; anything else is a usage error.
struct Mode {
    const char* name;         // the first argument, compared exactly
    int maxOperands;
    const char* valueOption;  // e.g. "--reference-list", or nullptr
    const char* helpLine;     // its line in --help after the first three, or nullptr
    ModeHandler run;
    bool ownArguments = false;  // the mode reads every argument after its name itself (as operands)
    const char* flag = nullptr;  // an option without a value it takes anywhere after its name, e.g. "--force"
};

int selfTest(const Invocation& invocation, bool bless) {
    const std::string outputDir = invocation.operands.empty() ? defaultOutputDir : invocation.operands[0];
    const std::string list = selftest::findReferenceList(selftest::referenceListPlaces(invocation.optionValue));
    return selftest::runTests(outputDir, bless, list);
}

int compareMode(const Invocation& invocation) { return selfTest(invocation, false); }
int blessMode(const Invocation& invocation) { return selfTest(invocation, true); }

// A mode that opens a window, where this build has one; elsewhere every window mode answers the same.
template <typename Open>
int inWindow(Open open) {
#ifdef VARNEL_HAS_DESKTOP
    return open();
#else
    (void)open;  // never called: this build has none of the window's entry points
    std::fprintf(stderr,
                 "This build has no window; headless modes: --self-test [output], --bless [output], --run PATH..., --help\n");
    return 1;
#endif
}

int windowMode(char* programPath) {
    return inWindow([&] { return runWindow(programPath); });
}
int layoutMode(const Invocation& invocation) {
    return inWindow([&] { return runLayoutExport(invocation.programPath); });
}
int usageFailure(const std::string& problem);

bool exists(const std::string& path) {
    struct stat existing {};
    return lstat(path.c_str(), &existing) == 0;  // a dangling link would be replaced too
}

// A session that cannot be saved is refused before anyone spends time on it, and so is one that
// would replace a file (or the autosave of an unsaved session) unless --force says so.
int recordMode(const Invocation& invocation) {
    if (invocation.operands.empty()) return usageFailure("--record needs a FILE");
    const std::string& target = invocation.operands[0];
    std::string problem = whyNotWritable(target);
    if (problem.empty() && !invocation.flagGiven) {
        if (exists(target)) problem = "it exists (--force replaces it)";
        else if (exists(target + ".autosave"))
            problem = target + ".autosave holds an unsaved session (--force replaces it)";
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "varnel-simulator: cannot record to %s: %s\n", target.c_str(), problem.c_str());
        return usageError;
    }
    return inWindow([&] { return runRecordingWindow(invocation.programPath, target); });
}
// A file that cannot be played: its problems, one a line, as --run names them.
bool refused(const runner::LoadedScenario& loaded) {
    for (const std::string& failure : loaded.failures) std::fprintf(stderr, "%s\n", failure.c_str());
    return !loaded.failures.empty();
}
// A file that cannot be played says where, as --run does, before any window opens.
int replayMode(const Invocation& invocation) {
    if (invocation.operands.empty()) return usageFailure("--replay needs a FILE");
    const runner::LoadedScenario loaded = runner::loadScenarioFile(invocation.operands[0]);
    if (refused(loaded)) return usageError;
    return inWindow([&] { return runReplayDesktop(invocation.programPath, invocation.operands[0], loaded.scenario); });
}
// A mesh file that cannot be played says where, as --run does, before any window opens. A new
// build taking over a watched mesh window replays the handed-over session instead of the file.
int meshMode(const Invocation& invocation) {
    if (invocation.operands.empty()) return usageFailure("--mesh needs a FILE");
    if (!invocation.optionValue.empty()) {
        return inWindow(
            [&] { return resumeMeshWindow(invocation.programPath, invocation.operands[0], invocation.optionValue); });
    }
    const runner::LoadedScenario loaded = runner::loadScenarioFile(invocation.operands[0]);
    if (refused(loaded)) return usageError;
    if (!loaded.scenario.mesh) {
        std::fprintf(stderr, "%s: has no mesh: section (a lone device's scenario plays with --replay)\n",
                     invocation.operands[0].c_str());
        return usageError;
    }
    return inWindow([&] {
        const std::string& file = invocation.operands[0];
        if (invocation.flagGiven) return watchMeshWindow(invocation.programPath, file, loaded.scenario);
        return runMeshDesktop(invocation.programPath, file, &loaded.scenario);
    });
}
int watchMode(const Invocation& invocation) {
    return inWindow([&] { return watchWindow(invocation.programPath); });
}
int liveResumeMode(const Invocation& invocation) {
    if (invocation.operands.empty()) return usageFailure("--live-resume needs a FILE");
    return inWindow([&] { return resumeWindow(invocation.programPath, invocation.operands[0]); });
}
int helpMode(const Invocation&);
int runMode(const Invocation& invocation);

int mergeMode(const Invocation& invocation) {
    std::vector<std::string> folders;
    uint32_t shards = 0;  // --shards N: the folders must be shards 1 to N of one split
    const std::vector<std::string>& operands = invocation.operands;
    for (size_t i = 0; i < operands.size(); ++i) {
        const std::string& operand = operands[i];
        if (operand == "--shards") {
            if (shards != 0) return usageFailure("--shards given twice");
            const runner::ParsedShard total = i + 1 < operands.size() ? runner::parseShard("1/" + operands[i + 1], "--shards")
                                                                      : runner::ParsedShard{};
            if (!total.shard) return usageFailure("--shards needs the number of shards, N >= 1");
            shards = total.shard->total;
            ++i;
        } else if (operand.empty()) {
            return usageFailure("--merge does not take an empty argument");
        } else if (operand[0] == '-') {
            return usageFailure("--merge does not take '" + operand + "' (a path starting with '-' is written ./" + operand + ")");
        } else {
            folders.push_back(operand);
        }
    }
    if (folders.size() < 2) return usageFailure("--merge needs OUT and at least one run's output folder");
    const std::vector<std::string> runs(folders.begin() + 1, folders.end());
    return runner::mergeRuns(folders[0], runs, shards, stdout);
}

int exploreMode(const Invocation& invocation) { return explore::exploreCommand(invocation.operands, stdout); }

int versionMode(const Invocation&) {
    std::printf("varnel-simulator (Varnel OLED Lab) %s\n", VARNEL_VERSION);
    return 0;
}

constexpr Mode modes[] = {
    {"--self-test", 1, "--reference-list",
     "--reference-list FILE (with --self-test, --bless): the sums to use; else $VARNEL_REFERENCE_LIST, "
     "the installed list, the source tree's",
     compareMode},
    {"--bless", 1, "--reference-list", nullptr, blessMode},
    {"--layout-screenshots", 0, nullptr, nullptr, layoutMode},
    {"--help", 0, nullptr, nullptr, helpMode},
    {"--version", 0, nullptr, "--version: the program's name and version", versionMode},
    {"--run", 0, nullptr,
     "--run PATH... [--out DIR] [--update] [--junit FILE] [--shard K/N|auto] [--list] [--jobs N] "
     "[--radio-log none|summary|full] [--radio-log-max SIZE] [--watch]: play scenario files (a folder: its *.yaml and its subfolders') "
     "headless; --shard plays one CI shard's share (auto: the CI system's CI_NODE_INDEX and CI_NODE_TOTAL), --list "
     "names the files instead; --jobs (-j) plays N files at once (0: one per usable processor); --watch plays them "
     "again on every change; for CI (docs/ci.md): [--timings RUN] [--retries N] [--last-failed DIR] "
     "[--max-failures N | -x] [--grep PATTERN] [--timeout TIME] [--durations N]",
     runMode, true},
    {"--merge", 0, nullptr,
     "--merge OUT [--shards N] DIR...: one report.html, junit.xml and run.json in OUT from the output folders of "
     "several runs (a CI matrix's shards; --shards: all N of them, none twice)",
     mergeMode, true},
    {"--explore", 0, nullptr,
     "--explore [FILE] [--depth N] [--budget 60s] [--out DIR] [--jobs N] [--compare OLD_DIR] [--check]: the UI atlas: every "
     "screen the device reaches (from FILE's end), its picture, path and replayable scenario in DIR "
     "(build/atlas); --compare shows what changed against an older atlas (exit 1 on changes), --check fails on "
     "text leaving the panel or a dead end; --run PATH... --coverage DIR counts the atlas's screens a suite showed",
     exploreMode, true},
    {"--record", 1, nullptr,
     "--record FILE [--force]: the window, recording the session as a scenario into FILE (replay: --run FILE); "
     "--force replaces an existing FILE",
     recordMode, false, "--force"},
    {"--replay", 1, nullptr, "--replay FILE: the window, playing the scenario FILE at real speed, step by step", replayMode},
    // --live-resume is for the new build that --watch starts only.
    {"--mesh", 1, "--live-resume",
     "--mesh FILE [--watch]: the mesh window: every device of the mesh file side by side, its map and radio "
     "timeline; --watch rebuilds it on a saved source change and restarts the mesh on a saved FILE",
     meshMode, false, "--watch"},
    {"--watch", 0, nullptr,
     "--watch: the window; a saved source change rebuilds it and the new build takes over at the same moment",
     watchMode},
    {"--live-resume", 1, nullptr, nullptr, liveResumeMode},  // started by --watch only
};

void writeModeLines(FILE* stream) {
    std::fprintf(stream, "%s\n", firstModesLine);
    for (const Mode& mode : modes) {
        if (mode.helpLine) std::fprintf(stream, "%s\n", mode.helpLine);
    }
}

int helpMode(const Invocation&) {
    std::fputs(helpHeader, stdout);
    writeModeLines(stdout);
    return 0;
}

// One line naming what is wrong, then the modes, on standard error.
int usageFailure(const std::string& problem) {
    std::fprintf(stderr, "varnel-simulator: %s\n", problem.c_str());
    writeModeLines(stderr);
    return usageError;
}

// --run ... --coverage ATLAS_DIR: the run's report, then which of the atlas's screens it showed.
int runWithCoverage(runner::RunOptions options, const std::string& atlasFolder) {
    if (options.jobs != 1) return usageFailure("--coverage plays the files one after another; leave out --jobs");
    explore::StoredAtlas atlas;
    if (const auto problem = explore::readAtlas(atlasFolder, atlas)) return usageFailure("--coverage " + *problem);
    explore::Coverage coverage(std::move(atlas));
    options.watch = [&](Simulator& device, bool starting) { coverage.visit(device, starting); };
    const int status = runner::runScenarios(options, stdout);
    std::printf("%s: %s/coverage.html\n", coverage.summary(atlasFolder).c_str(), options.outputFolder.c_str());
    // Listed as the run's own, so that the next run into the folder removes it.
    runner::listInManifest(options.outputFolder, options.outputFolder + "/coverage.html");
    if (const auto problem = coverage.writePage(options.outputFolder, atlasFolder))
        std::fprintf(stderr, "varnel-simulator: cannot write %s/coverage.html: %s\n", options.outputFolder.c_str(),
                     problem->c_str());
    return status;
}

int runMode(const Invocation& invocation) {
    std::vector<std::string> arguments = invocation.operands;
    const auto watch = std::find(arguments.begin(), arguments.end(), std::string("--watch"));
    const bool watching = watch != arguments.end();
    if (watching) arguments.erase(watch);
    std::string coverageAtlas;
    if (const auto coverage = std::find(arguments.begin(), arguments.end(), std::string("--coverage"));
        coverage != arguments.end()) {
        if (coverage + 1 == arguments.end() || coverage[1].empty()) return usageFailure("--coverage needs an atlas folder");
        coverageAtlas = coverage[1];
        arguments.erase(coverage, coverage + 2);
        if (watching) return usageFailure("--coverage does not go with --watch");
    }
    runner::ParsedRunArguments parsed = runner::parseRunArguments(arguments);
    if (!parsed.problem.empty()) return usageFailure(parsed.problem);
    parsed.options.program = invocation.programPath;
    if (const char* github = std::getenv("GITHUB_ACTIONS"); github && std::string(github) == "true") {
        parsed.options.githubActions = true;
        if (const char* summary = std::getenv("GITHUB_STEP_SUMMARY")) parsed.options.stepSummaryFile = summary;
    }
    // A CI system's shard variables are read when asked only: GitLab sets them in every parallel
    // job, also in those that are not about sharding.
    if (parsed.options.shardFromCi) {
        runner::ParsedShard fromCi = runner::automaticShard([](const char* name) { return std::getenv(name); });
        if (!fromCi.problem.empty()) return usageFailure(fromCi.problem);
        parsed.options.shard = fromCi.shard;
    }
    if (!watching) {
        // Ctrl-C ends the scenario under way; the reports then tell of what was played.
        finishWorkOnInterrupt();
        const int status = coverageAtlas.empty() ? runner::runScenarios(parsed.options, stdout)
                                                 : runWithCoverage(std::move(parsed.options), coverageAtlas);
        if (const int signal = interruptionAsked()) endAsInterrupted(signal);
        return status;
    }
    return inWindow([&] { return watchScenarioRuns(invocation.programPath, arguments, parsed.options.paths); });
}

const Mode* findMode(const char* name) {
    for (const Mode& mode : modes) {
        if (std::strcmp(mode.name, name) == 0) return &mode;
    }
    return nullptr;
}

} // namespace

// The first argument picks the mode; an unknown one, or an argument the mode does not take, is
// an error rather than a silently opened window that a mistyped script would wait on forever.
int main(int argc, char** argv) {
    // Every mode may write files (a run's reports, a window's saves and autosaves); Ctrl-C or
    // SIGTERM removes those still being written.
    removePendingFilesOnInterrupt();
    // A console that stops reading (| head) ends the output, not the run: the reports are still due.
    std::signal(SIGPIPE, SIG_IGN);
    if (argc < 2) return windowMode(argv[0]);
    const std::string first = argv[1];
    const Mode* mode = findMode(argv[1]);
    if (!mode) return usageFailure((first[0] == '-' ? "unknown option '" : "unknown mode '") + first + "'");

    Invocation invocation{{}, {}, false, argv[0]};
    if (mode->ownArguments) {
        invocation.operands.assign(argv + 2, argv + argc);
        return mode->run(invocation);
    }
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        if (mode->valueOption && argument == mode->valueOption) {
            if (i + 1 == argc) return usageFailure(argument + " needs a value");
            if (!invocation.optionValue.empty()) return usageFailure(argument + " given twice");
            invocation.optionValue = argv[++i];
            if (invocation.optionValue.empty()) return usageFailure(argument + " needs a value");
        } else if (mode->flag && argument == mode->flag) {
            invocation.flagGiven = true;
        } else if (!argument.empty() && argument[0] == '-') {
            // Also keeps "--self-test --help" from creating a folder named --help.
            return usageFailure(first + " does not take '" + argument +
                                (mode->maxOperands > 0 ? "' (a path starting with '-' is written ./" + argument + ")"
                                                       : "'"));
        } else if (argument.empty()) {
            return usageFailure(first + " does not take an empty argument");
        } else if (static_cast<int>(invocation.operands.size()) == mode->maxOperands) {
            return usageFailure(first + " does not take a further argument '" + argument + "'");
        } else {
            invocation.operands.push_back(argument);
        }
    }
    return mode->run(invocation);
}

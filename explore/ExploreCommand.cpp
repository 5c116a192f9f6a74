#include "explore/ExploreCommand.h"

#include "explore/AtlasFiles.h"
#include "explore/AtlasPages.h"
#include "explore/AtlasReview.h"
#include "explore/Explorer.h"
#include "runner/Processors.h"
#include "runner/ScenarioRun.h"
#include "scenario/Scalars.h"

#include <filesystem>
#include <optional>
#include <stdexcept>

namespace explore {

namespace fs = std::filesystem;

namespace {

constexpr int changesFound = 1;
constexpr int usageError = 2;
constexpr int maxDepth = 1000;
constexpr int maxJobs = 256;

struct Arguments {
    std::string start;
    std::string out = "build/atlas";
    std::string compare;
    bool check = false;
    ExploreOptions options;
};

std::optional<int> wholeNumber(const std::string& text, int low, int high) {
    const auto value = scenario::parseInteger(text, low, high);
    if (!value) return std::nullopt;
    return int(*value);
}

bool isOption(const std::string& argument) {
    for (const char* option : {"--depth", "--budget", "--out", "--compare", "--jobs", "-j", "--check"})
        if (argument == option) return true;
    return false;
}

// The reason the arguments cannot be taken, or "" when they are.
std::string parse(const std::vector<std::string>& arguments, Arguments& parsed) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool valued = isOption(argument) && argument != "--check";
        if (valued) {
            if (i + 1 == arguments.size() || arguments[i + 1].empty()) return argument + " needs a value";
            const std::string& value = arguments[++i];
            // A forgotten value would take the next option as a folder's name and lose the option.
            if (isOption(value)) return argument + " needs a value, not the option " + value + " (a folder of that name: ./" + value + ")";
            if (argument == "--depth") {
                const auto depth = wholeNumber(value, 0, maxDepth);
                if (!depth) return "--depth takes a whole number from 0 to " + std::to_string(maxDepth) + ", not '" + value + "'";
                parsed.options.depth = *depth;
            } else if (argument == "--budget") {
                const auto ms = scenario::parseDuration(value);
                if (!ms || *ms == 0) return "--budget takes a duration such as 60s or 2min, not '" + value + "'";
                parsed.options.budgetSeconds = *ms / 1000.0;
            } else if (argument == "--jobs" || argument == "-j") {
                const auto jobs = wholeNumber(value, 0, maxJobs);
                if (!jobs) return argument + " takes a whole number from 0 (one per core) to " + std::to_string(maxJobs) + ", not '" + value + "'";
                parsed.options.jobs = *jobs == 0 ? runner::usableProcessors() : unsigned(*jobs);
            } else if (argument == "--out") {
                parsed.out = value;
            } else {
                parsed.compare = value;
            }
        } else if (argument == "--check") {
            parsed.check = true;
        } else if (argument.empty()) {
            return "--explore does not take an empty argument";
        } else if (argument[0] == '-') {
            return "--explore does not take '" + argument + "'";
        } else if (!parsed.start.empty()) {
            return "--explore takes one start FILE, not also '" + argument + "'";
        } else {
            parsed.start = argument;
        }
    }
    return "";
}

// An atlas folder is ours to replace; any other folder with something in it is the user's.
std::string whyNotAtlasFolder(const std::string& folder) {
    std::error_code error;
    if (!fs::exists(folder, error)) return "";
    if (!fs::is_directory(folder, error)) return "it is not a folder";
    if (!fs::is_empty(folder, error) && !isAtlasFolder(folder)) return "it holds other files, not an atlas (choose an empty or new folder)";
    return "";
}

bool samePlace(const std::string& a, const std::string& b) {
    std::error_code error;
    return fs::equivalent(a, b, error);
}

}  // namespace

int exploreCommand(const std::vector<std::string>& arguments, FILE* out) {
    Arguments parsed;
    if (const std::string problem = parse(arguments, parsed); !problem.empty()) {
        std::fprintf(stderr, "varnel-simulator: %s\n", problem.c_str());
        return usageError;
    }
    if (const std::string problem = whyNotAtlasFolder(parsed.out); !problem.empty()) {
        std::fprintf(stderr, "varnel-simulator: cannot write the atlas into %s: %s\n", parsed.out.c_str(), problem.c_str());
        return usageError;
    }
    StoredAtlas old;
    if (!parsed.compare.empty()) {
        if (samePlace(parsed.compare, parsed.out)) {
            std::fprintf(stderr, "varnel-simulator: --compare %s is the --out folder; the new atlas would replace it\n",
                         parsed.compare.c_str());
            return usageError;
        }
        if (const auto problem = readAtlas(parsed.compare, old)) {
            std::fprintf(stderr, "varnel-simulator: --compare %s\n", problem->c_str());
            return usageError;
        }
    }

    AtlasStart start;
    runner::LoadedScenario loaded;
    if (!parsed.start.empty()) {
        loaded = runner::loadScenarioFile(parsed.start);
        for (const std::string& failure : loaded.failures) std::fprintf(stderr, "%s\n", failure.c_str());
        if (!loaded.failures.empty()) return usageError;
        if (loaded.scenario.mesh) {
            std::fprintf(stderr, "%s: a mesh file; --explore starts from a lone device's scenario\n", parsed.start.c_str());
            return usageError;
        }
        start = {parsed.start, loaded.text};
        parsed.options.start = &loaded.scenario;
    }

    Atlas atlas;
    try {
        atlas = exploreDevice(parsed.options);
    } catch (const std::runtime_error& failed) {
        if (parsed.start.empty()) {
            std::fprintf(stderr, "varnel-simulator: %s\n", failed.what());
        } else {
            std::fprintf(stderr, "%s: does not play to its end, so there is no moment to explore from: %s\n",
                         parsed.start.c_str(), failed.what());
        }
        return usageError;
    }
    // Each screen's scenario snapshots its screen under this name after the start's own pictures.
    for (const auto& [name, frame] : atlas.startPictures) {
        if (name == snapshotName) {
            std::fprintf(stderr, "%s: takes a snapshot named '%s', the name each screen's picture has in the atlas; "
                         "give it another name\n", parsed.start.c_str(), snapshotName);
            return usageError;
        }
    }
    if (auto problem = writeAtlasFiles(parsed.out, atlas, start)) {
        std::fprintf(stderr, "varnel-simulator: %s\n", problem->c_str());
        return usageError;
    }
    if (auto problem = writeAtlasPages(parsed.out, atlas)) {
        std::fprintf(stderr, "varnel-simulator: %s\n", problem->c_str());
        return usageError;
    }
    std::fprintf(out, "%zu screens, %zu transitions (%s); %llu moves tried in %.2f s: %s/index.html\n",
                 atlas.screens.size(), atlas.transitions.size(),
                 atlas.closed ? "closed: every screen found was explored"
                 : atlas.budgetEnded ? "partial: the --budget ended it"
                                     : "stopped at --depth",
                 static_cast<unsigned long long>(atlas.movesTried), atlas.seconds, parsed.out.c_str());

    int status = 0;
    if (!parsed.compare.empty()) {
        StoredAtlas now;
        if (auto problem = readAtlas(parsed.out, now)) {
            std::fprintf(stderr, "varnel-simulator: %s\n", problem->c_str());
            return usageError;
        }
        const Review review = reviewChanges(old, now);
        if (auto problem = writeReview(parsed.out, parsed.compare, old, now, review)) {
            std::fprintf(stderr, "varnel-simulator: %s\n", problem->c_str());
            return usageError;
        }
        std::fprintf(out, "against %s: %s (%s/review.html, %s/summary.md)\n", parsed.compare.c_str(),
                     review.summaryLine().c_str(), parsed.out.c_str(), parsed.out.c_str());
        for (const std::string& caveat : review.caveats) std::fprintf(out, "note: %s\n", caveat.c_str());
        if (review.anyChange()) status = changesFound;
    }
    if (parsed.check) {
        const std::vector<std::string> findings = checkFindings(atlas);
        for (const std::string& finding : findings) std::fprintf(out, "check: %s\n", finding.c_str());
        if (!findings.empty()) status = changesFound;
        else std::fprintf(out, "check: no overflow, no dead end\n");
    }
    return status;
}

}  // namespace explore

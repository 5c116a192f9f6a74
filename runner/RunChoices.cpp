#include "runner/RunChoices.h"

#include "runner/ScenarioRun.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <regex>
#include <thread>

namespace runner {

namespace {

namespace fs = std::filesystem;

std::optional<unsigned> count(const std::string& text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || value > 1000000) return std::nullopt;
    return value;
}

// The run.json of an output folder, or the file itself.
std::string recordPathOf(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error) ? (fs::path(path) / runRecordName).string() : path;
}

ReadRunRecord readRecordAt(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {{}, "cannot read " + path + " (an output folder of --run holds one)", {}};
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ReadRunRecord read = parseRunRecord(text);
    if (!read.problem.empty()) read.problem = path + ": " + read.problem;
    return read;
}

// A file as one run names it and another matches it: "./a/b.yaml" and "a/b.yaml" alike.
std::string normal(const std::string& file) { return fs::path(file).lexically_normal().generic_string(); }

}  // namespace

std::optional<double> wallSeconds(const std::string& text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data() || !std::isfinite(value) || value <= 0) return std::nullopt;
    const std::string unit(end, text.data() + text.size());
    const double factor = unit.empty() || unit == "s" ? 1 : unit == "ms" ? 0.001 : unit == "min" ? 60 : unit == "h" ? 3600 : 0;
    if (factor == 0 || value * factor > 7 * 24 * 3600.0) return std::nullopt;
    return value * factor;
}

std::optional<std::string> parseRunChoice(const std::vector<std::string>& arguments, size_t& i, RunOptions& options) {
    const std::string& argument = arguments[i];
    const bool hasValue = i + 1 < arguments.size() && !arguments[i + 1].empty();
    const std::string value = hasValue ? arguments[i + 1] : "";
    const auto path = [&](std::string& into, const char* what) -> std::string {
        if (!into.empty()) return argument + " given twice";
        if (!hasValue) return argument + " needs " + what;
        if (value[0] == '-') return argument + " does not take '" + value + "' (a path starting with '-' is written ./" + value + ")";
        into = value;
        ++i;
        return "";
    };
    const auto number = [&](std::optional<unsigned>& into, const char* what, unsigned least) -> std::string {
        if (into) return argument + " given twice";
        const auto n = hasValue ? count(value) : std::nullopt;
        if (!n || *n < least) return argument + " needs " + what + (hasValue ? ", not '" + value + "'" : "");
        into = *n;
        ++i;
        return "";
    };
    if (argument == "--timings") return path(options.timingsFile, "an earlier run's run.json or output folder");
    if (argument == "--last-failed") return path(options.lastFailedFolder, "an earlier run's output folder");
    if (argument == "--retries") return number(options.retries, "how often to play a failed file again, a number", 0);
    if (argument == "--durations") return number(options.durations, "how many of the slowest files to name, a number", 0);
    if (argument == "--max-failures") return number(options.maxFailures, "the number of failed files to stop after, 1 or more", 1);
    if (argument == "-x") {
        if (options.maxFailures) return std::string("-x or --max-failures given twice");
        options.maxFailures = 1;
        return "";
    }
    if (argument == "--grep") {
        if (!options.grep.empty()) return argument + " given twice";
        if (!hasValue) return argument + " needs a pattern (an ECMAScript regular expression)";
        try {
            std::regex(value, std::regex::ECMAScript);
        } catch (const std::regex_error& error) {
            return argument + " '" + value + "' is no regular expression: " + error.what();
        }
        options.grep = value;
        ++i;
        return "";
    }
    if (argument == "--timeout") {
        if (options.timeoutSeconds) return argument + " given twice";
        const auto seconds = hasValue ? wallSeconds(value) : std::nullopt;
        if (!seconds) return argument + " needs a wall time above 0 such as 60s, 2min or 500ms" + (hasValue ? ", not '" + value + "'" : "");
        options.timeoutSeconds = *seconds;
        ++i;
        return "";
    }
    return std::nullopt;
}

Timings readTimings(const std::string& path) {
    const ReadRunRecord read = readRecordAt(recordPathOf(path));
    Timings timings;
    timings.problem = read.problem;
    for (const ScenarioRecord& record : read.records) {
        if (!record.folder.empty()) timings.seconds[normal(record.file)] = record.seconds;
    }
    return timings;
}

FailedFiles failedIn(const std::string& outputFolder) {
    const ReadRunRecord read = readRecordAt((fs::path(outputFolder) / runRecordName).string());
    FailedFiles failed;
    failed.problem = read.problem;
    for (const ScenarioRecord& record : read.records) {
        if (!record.passed && !record.notPlayed) failed.files.push_back(record.file);
    }
    return failed;
}

// std::regex backtracks without bound: (a+)+$ takes ages on a path of forty letters. A search that
// outlasts the limit ends the run, before any file plays, as a usage error naming the pattern.
bool searchWithinLimit(const std::string& text, const std::regex& expression, const std::string& pattern) {
    constexpr auto limit = std::chrono::seconds(1);
    std::mutex guard;
    std::condition_variable ended;
    bool searched = false;
    std::thread watch([&] {
        std::unique_lock lock(guard);
        if (ended.wait_for(lock, limit, [&] { return searched; })) return;
        std::fprintf(stderr,
                     "varnel-simulator: --grep '%s' takes over 1 s to test one path or name (it backtracks without end, "
                     "as nested repetition such as (a+)+ does): simplify it\n",
                     pattern.c_str());
        std::_Exit(2);  // the status of every bad argument
    });
    const bool found = std::regex_search(text, expression);
    {
        std::lock_guard lock(guard);
        searched = true;
    }
    ended.notify_one();
    watch.join();
    return found;
}

bool matchesGrep(const std::string& pattern, const std::string& file) {
    const std::regex expression(pattern, std::regex::ECMAScript);
    if (searchWithinLimit(file, expression, pattern)) return true;
    const LoadedScenario loaded = loadScenarioFile(file);
    return loaded.failures.empty() && searchWithinLimit(loaded.scenario.name, expression, pattern);
}

std::string slowestFiles(const std::vector<ScenarioRecord>& records, unsigned count) {
    std::vector<const ScenarioRecord*> played;
    for (const ScenarioRecord& record : records) {
        if (!record.folder.empty() && !record.notPlayed) played.push_back(&record);
    }
    std::stable_sort(played.begin(), played.end(),
                     [](const ScenarioRecord* a, const ScenarioRecord* b) { return a->seconds > b->seconds; });
    played.resize(std::min<size_t>(played.size(), count));
    if (played.empty()) return "";
    std::string text = "slowest " + std::to_string(played.size()) + (played.size() == 1 ? " file:\n" : " files:\n");
    for (const ScenarioRecord* record : played) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%8.2f s  ", record->seconds);
        text += seconds + record->file + "\n";
    }
    return text;
}

}  // namespace runner

// Any bytes as a scenario file: parsing and checking never crash, every message has a place, and a
// file that checks out plays to an outcome for every step (within a bounded simulated time). It is
// then played as --run plays it, into an output folder (pictures, radio log), and its report, JUnit
// file and record are made; the record reads back, as --merge reads it, to the same scenario.
#include "runner/Reports.h"
#include "runner/RunRecord.h"
#include "runner/ScenarioRun.h"
#include "runner/YamlDocument.h"
#include "scenario/read/Compiler.h"
#include "scenario/play/Player.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A run costs its ticks; longer files are checked but not played, so one input stays fast.
constexpr uint64_t maxPlayedTicks = 20000;

void require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s\n", promise);
    std::abort();
}

// Keeps no pictures; names starting with "x" differ, so the path of a failed snapshot is taken too.
class FuzzSink : public scenario::FrameSink {
public:
    std::optional<std::string> snapshot(const std::string& name, const uint8_t*) override {
        if (!name.empty() && name[0] == 'x') return "differs";
        return std::nullopt;
    }
};

// A folder of this process's own for the file and its outputs, gone when the process ends.
class ScratchFolder {
public:
    ScratchFolder() : path_((std::filesystem::temp_directory_path() / "varnel-fuzz-XXXXXX").string()) {
        require(mkdtemp(path_.data()) != nullptr, "a scratch folder can be made");
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

const std::string& scratchFolder() {
    static const ScratchFolder folder;
    return folder.path();
}

// The runner's side: the file on disk played into an output folder, and the reports made of it.
void playAsTheRunnerDoes(const std::string& text) {
    const std::string file = scratchFolder() + "/fuzz.yaml";
    const std::string out = scratchFolder() + "/out";
    std::filesystem::remove_all(out);
    std::ofstream(file, std::ios::binary) << text;
    const runner::ScenarioReport report = runner::runScenarioFile(file, {out + "/fuzz", false, "fuzz", runner::RadioLogMode::Full});
    require(report.passed == report.failures.empty(), "a scenario passes exactly when nothing failed");
    const runner::ScenarioRecord record = runner::recordOf(report, "fuzz");
    const std::string html = runner::htmlReport({record}, out);
    require(!html.empty() && !runner::junitReport({record}).empty(), "the reports are made");
    const std::string json = runner::runRecordJson({record});
    const runner::ReadRunRecord read = runner::parseRunRecord(json);
    require(read.problem.empty() && read.records.size() == 1, "a run's record reads back");
    // Bytes that are not UTF-8 are written as U+FFFD; from then on the record reads back as written.
    const std::string again = runner::runRecordJson(read.records);
    const runner::ReadRunRecord reread = runner::parseRunRecord(again);
    require(reread.problem.empty() && runner::runRecordJson(reread.records) == again &&
                runner::htmlReport(reread.records, out) == runner::htmlReport(read.records, out),
            "the record reads back to the same scenario and report");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > scenario::limits::maxFileBytes) return 0;
    const runner::ParsedYaml parsed = runner::parseYaml(std::string(reinterpret_cast<const char*>(data), size));
    if (parsed.error) {
        require(parsed.error->where.line >= 1 && parsed.error->where.column >= 1, "a syntax error has a place");
        return 0;
    }
    const scenario::Compiled compiled = scenario::compile(parsed.root, "fuzz");
    for (const scenario::Diagnostic& error : compiled.errors) {
        require(error.where.line >= 1 && error.where.column >= 1 && !error.message.empty(),
                "every error has a place and a message");
    }
    if (!compiled.ok()) return 0;
    const scenario::Scenario& played = compiled.scenario;
    require(played.longestMs <= scenario::limits::maxTotalMs, "a checked file stays within the time limit");
    if (played.longestMs / played.tickMs > maxPlayedTicks) return 0;
    FuzzSink sink;
    const scenario::PlayResult result = scenario::play(played, sink);
    require(result.steps.size() == played.steps.size(), "every step has an outcome");
    require(result.simulatedMs <= played.longestMs, "a run takes no more time than its steps allow");
    size_t failed = 0;
    for (const scenario::StepOutcome& outcome : result.steps) {
        failed += outcome.status == scenario::StepOutcome::Status::Failed;
    }
    require(failed == result.failures.size(), "each failure belongs to a failed step");
    playAsTheRunnerDoes(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}

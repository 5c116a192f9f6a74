// Any bytes as a scenario file: parsing and checking never crash, every message has a place, and a
// file that checks out plays to an outcome for every step (within a bounded simulated time).
#include "runner/YamlDocument.h"
#include "scenario/read/Compiler.h"
#include "scenario/play/Player.h"

#include <cstdio>
#include <cstdlib>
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
    return 0;
}

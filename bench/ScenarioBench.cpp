// Scenario cost: a run pays for its frames, not for its simulated time.
#include "runner/ScenarioRun.h"
#include "runner/YamlDocument.h"
#include "scenario/read/Compiler.h"
#include "scenario/play/Player.h"
#include "selftest/SourceFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class NoPictures : public scenario::FrameSink {
public:
    std::optional<std::string> snapshot(const std::string&, const uint8_t*) override { return std::nullopt; }
};

scenario::Scenario compiled(const std::string& yaml) {
    return scenario::compile(runner::parseYaml(yaml).root, "bench").scenario;
}

// `wait: 1h` with nothing to draw: 225000 ticks of 16 ms (or 3.6 million of 1 ms), one frame.
void BM_WaitOneHour(benchmark::State& state) {
    const scenario::Scenario waiting =
        compiled("version: 1\ntick: " + std::to_string(state.range(0)) + "ms\nsteps:\n  - wait: 1h\n");
    NoPictures sink;
    for (auto _ : state) benchmark::DoNotOptimize(scenario::play(waiting, sink));
}
BENCHMARK(BM_WaitOneHour)->Arg(16)->Arg(1)->Unit(benchmark::kMillisecond);

// The committed examples as `--run scenarios` plays them: read, check, play, compare every picture
// with its stored PNG and write this run's pictures.
void BM_ExampleScenarios(benchmark::State& state) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(fs::path(selftest::sourceFolder()) / "scenarios")) {
        if (entry.path().extension() == ".yaml") files.push_back(entry.path().string());
    }
    std::string pattern = (fs::temp_directory_path() / "varnel-scenario-bench-XXXXXX").string();
    const std::string out = mkdtemp(pattern.data()) ? pattern : "build/scenario-bench";
    for (auto _ : state) {
        for (const std::string& file : files) {
            const runner::ScenarioReport report = runner::runScenarioFile(file, {out + "/pictures", false});
            if (!report.passed) state.SkipWithError(("example failed: " + file).c_str());
        }
    }
    state.counters["scenarios"] = static_cast<double>(files.size());
    fs::remove_all(out);
}
BENCHMARK(BM_ExampleScenarios)->Unit(benchmark::kMillisecond);

}  // namespace

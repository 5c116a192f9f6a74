#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

#include "image/Png.h"
#include "simulator/Simulator.h"

namespace {

// The self-test writes and reads back every fixture at factor 4; these are its frames in small.
std::vector<uint8_t> pageFrame(int page) {
    Simulator sim;
    sim.goToPage(page);
    return {sim.buffer(), sim.buffer() + 1024};
}

std::string scratchPng() {
    return (std::filesystem::temp_directory_path() / ("varnel-bench-" + std::to_string(::getpid()) + ".png")).string();
}

}  // namespace

// Pages 0 (the brand picture, the busiest) and 8 (text on a dark field).
static void BM_WritePng(benchmark::State& state) {
    const std::vector<uint8_t> frame = pageFrame(static_cast<int>(state.range(0)));
    const std::string path = scratchPng();
    for (auto _ : state) {
        if (!writePng(frame.data(), path, 4)) state.SkipWithError("the PNG was not written");
    }
    state.SetLabel(std::to_string(std::filesystem::file_size(path)) + " bytes");
    std::filesystem::remove(path);
}
BENCHMARK(BM_WritePng)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond);

static void BM_VerifyPng(benchmark::State& state) {
    const std::vector<uint8_t> frame = pageFrame(static_cast<int>(state.range(0)));
    const std::string path = scratchPng();
    writePng(frame.data(), path, 4);
    for (auto _ : state) {
        if (!verifyPng(frame.data(), path, 4)) state.SkipWithError("the PNG did not verify");
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_VerifyPng)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond);
